#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

class Routing : public UITest {
protected:
    Button* MakeButton(const char* name, Vec2 pos, int* clicks, GameObject* parent = nullptr) {
        UIImage* img = ImageAt(name, parent, {200, 100}, pos);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(Routing, ClickNeedsPressAndReleaseOnTheSameControl) {
    int a = 0, b = 0;
    Button* ba = MakeButton("A", {0, 0}, &a);
    MakeButton("B", {0, 300}, &b);
    Tap(&ba->gameObject());
    EXPECT_EQ(a, 1);

    // Pressed on A, released on B: neither clicks.
    UI::PointerDown(1, {540, 960});
    UI::PointerUp(1, {540, 1260});
    Tick();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Slipping off and back on before the release still clicks.
    UI::PointerDown(2, {540, 960});
    UI::PointerMove(2, {900, 100});
    UI::PointerMove(2, {560, 970});
    UI::PointerUp(2, {560, 970});
    Tick();
    EXPECT_EQ(a, 2);
}

TEST_F(Routing, HandlersRunInsideTheNextFrame) {
    int clicks = 0;
    Button* b = MakeButton("A", {0, 0}, &clicks);
    Vec2 c = CanvasCenter(&b->gameObject());
    UI::TapAt(c.x, c.y);
    EXPECT_EQ(clicks, 0);
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, FullScreenPanelBlocksEverythingBeneath) {
    int clicks = 0;
    Button* b = MakeButton("Play", {0, 0}, &clicks);
    UIImage* blocker = FullScreen("Raycast");
    blocker->SetColor({0, 0, 0, 0});  // invisible, still a target
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UI::Raycast(CanvasCenter(&b->gameObject())), &blocker->gameObject());

    blocker->gameObject().SetActive(false);
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 1);

    // Drawn first, the panel lies beneath the button; moved last, it covers it again.
    blocker->gameObject().SetActive(true);
    blocker->transform().SetAsFirstSibling();
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 2);
    blocker->transform().SetAsLastSibling();
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, LabelsAndIconsPassThePressToTheirButton) {
    int clicks = 0;
    Button* b = MakeButton("Shop", {0, 0}, &clicks);
    GameObject* label = Rect("Label", &b->gameObject(), {150, 60});
    label->AddComponent<Text>()->SetText("Shop");
    EXPECT_EQ(UI::Raycast(CanvasCenter(label)), label);
    Tap(label);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, NotInteractableButtonsBlockButDoNotClick) {
    int top = 0, under = 0;
    MakeButton("Under", {0, 0}, &under);
    Button* b = MakeButton("Top", {0, 0}, &top);
    b->SetInteractable(false);
    Tap(&b->gameObject());
    EXPECT_EQ(top, 0);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(b->targetGraphic->tint(), b->disabledColor);
    b->SetInteractable(true);
    Tap(&b->gameObject());
    EXPECT_EQ(top, 1);
}

TEST_F(Routing, CanvasGroupSwitchesControlsBelowIt) {
    int clicks = 0;
    GameObject* panel = Rect("Panel", nullptr, {600, 600});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* b = MakeButton("A", {0, 0}, &clicks, panel);
    group->SetInteractable(false);
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(UI::Raycast(CanvasCenter(&b->gameObject())), nullptr);
    group->SetBlocksRaycasts(true);
    Tap(&b->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, EachFingerIsItsOwnStream) {
    int a = 0, b = 0;
    Button* ba = MakeButton("A", {-300, 0}, &a);
    Button* bb = MakeButton("B", {300, 0}, &b);
    Vec2 pa = CanvasCenter(&ba->gameObject()), pb = CanvasCenter(&bb->gameObject());
    UI::PointerDown(10, pa);
    UI::PointerDown(11, pb);
    Tick();
    EXPECT_TRUE(ba->isPressed());
    EXPECT_TRUE(bb->isPressed());
    EXPECT_EQ(ba->targetGraphic->tint(), ba->pressedColor);
    // Finger 11 lifts over A: B does not click, and A is not clicked by a finger that never pressed it.
    UI::PointerUp(11, pa);
    UI::PointerUp(10, pa);
    Tick();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(ba->isPressed());
    EXPECT_EQ(UI::pressedPointerCount(), 0);
}

TEST_F(Routing, HidingAControlMidPressCancelsItsClick) {
    int clicks = 0;
    Button* b = MakeButton("A", {0, 0}, &clicks);
    Vec2 c = CanvasCenter(&b->gameObject());
    UI::PointerDown(3, c);
    Tick();
    b->gameObject().SetActive(false);
    UI::PointerUp(3, c);
    Tick();
    b->gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(Routing, AListenerThatShowsABlockerStopsTheNextTapOfTheSameFrame) {
    int clicks = 0;
    Button* b = MakeButton("A", {0, 0}, &clicks);
    UIImage* blocker = FullScreen("Raycast");
    blocker->gameObject().SetActive(false);
    b->onClick.AddListener([blocker] { blocker->gameObject().SetActive(true); });
    Vec2 c = CanvasCenter(&b->gameObject());
    UI::TapAt(c.x, c.y);
    UI::TapAt(c.x, c.y);
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, FingersFromTheInputModuleReachControls) {
    Input::Install(engine);
    int clicks = 0;
    Button* b = MakeButton("A", {0, 0}, &clicks);
    // Half-size rendering (the resolution scaler): fingers still land where they are.
    UI::SetScreenSize(1080, 1920);
    Screen::SetResolution(540, 960, false);
    Vec2 px = UI::CanvasToWindow(CanvasCenter(&b->gameObject())) * 2.f;  // drawable pixels
    Input::InjectTap(px, 7);
    Tick(3);
    EXPECT_EQ(clicks, 1);
    Input::InjectPointerDown(8, px);
    Tick();
    EXPECT_TRUE(b->isPressed());
    Input::InjectPointerMove(8, px + Vec2(900, 0));
    Input::InjectPointerUp(8, px + Vec2(900, 0));
    Tick(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, WindowAndCanvasCoordinatesRoundTrip) {
    UI::SetScreenSize(1536, 2048);
    Vec2 w = UI::CanvasToWindow({100, 200});
    EXPECT_NEAR(w.x, 100 * canvas->scaleFactor(), 1e-3f);
    EXPECT_NEAR(w.y, 2048 - 200 * canvas->scaleFactor(), 1e-3f);
    Vec2 back = UI::WindowToCanvas(w);
    EXPECT_NEAR(back.x, 100, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
    // Raw window events reach the same control as canvas-unit injection.
    int clicks = 0;
    Button* b = MakeButton("A", {0, 0}, &clicks);
    Vec2 px = UI::CanvasToWindow(CanvasCenter(&b->gameObject()));
    UI::SubmitPointer({-1, PointerInput::Phase::DOWN, px});
    UI::SubmitPointer({-1, PointerInput::Phase::UP, px});
    Tick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
