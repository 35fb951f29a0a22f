/*
 * Drives an on-screen stick with synthetic pointer events in canvas units and reads the result
 * back through the Input axes, as game code would. The fixture spreads the stick over a stretched
 * play area, so a press on open canvas reaches it. Pointer calls are followed by a Tick before the
 * axes are read; deactivating the stick is the exception and must show at once. Later tests add a
 * second finger, a button, a key and the drawn overlay.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/VirtualJoystick.h"

using namespace engine;
using namespace uitest;

namespace {

class Joystick : public UITest {
protected:
    VirtualJoystick* stick = nullptr;
    void SetUp() override {
        UITest::SetUp();
        GameObject* area = Rect("PlayArea");
        area->GetComponent<RectTransform>()->Stretch();
        stick = area->AddComponent<VirtualJoystick>();
        // With radius 100 an axis is the finger's offset divided by 100: 50 units right reads 0.5.
        stick->radius = 100;
    }
    Vec2 Axes() { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
};

TEST_F(Joystick, FollowsTheFingerWithinItsRadiusAndReleasesToExactlyZero) {
    const Vec2 start{300, 500};
    UI::PointerDown(1, start);
    Tick();
    EXPECT_TRUE(stick->held());
    // The press itself gives no deflection, because the stick centres where the finger lands.
    EXPECT_EQ(Axes(), Vec2(0, 0));
    struct Step {
        Vec2 to, axes;
    };
    // Positions are absolute and measured from start, not from the previous step. The far one is
    // offset (300, 400), length 500, hence (0.6, 0.8).
    const Step steps[] = {
        {{350, 500}, {0.5f, 0}},                 // half the radius to the right
        {{300, 425}, {0, -0.75f}},               // down (canvas y runs up)
        {{300 + 300, 500 + 400}, {0.6f, 0.8f}},  // far out: clamped to the rim, direction kept
        {{200, 500}, {-1, 0}},
    };
    for (const Step& s : steps) {
        UI::PointerMove(1, s.to);
        Tick();
        EXPECT_NEAR(Axes().x, s.axes.x, 1e-4f);
        EXPECT_NEAR(Axes().y, s.axes.y, 1e-4f);
    }
    UI::PointerUp(1, {200, 500});
    Tick();
    EXPECT_FALSE(stick->held());
    // Compared exactly, since a leftover fraction would keep the player drifting.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(Joystick, ASecondFingerNeitherStealsNorFreezesIt) {
    UI::PointerDown(1, {300, 500});
    UI::PointerMove(1, {350, 500});
    Tick();
    // Finger 2 lands on the play area and wanders: the stick stays with finger 1.
    UI::PointerDown(2, {800, 800});
    UI::PointerMove(2, {700, 900});
    Tick();
    EXPECT_NEAR(Axes().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Axes().y, 0, 1e-4f);
    UI::PointerMove(1, {300, 550});
    Tick();
    EXPECT_NEAR(Axes().x, 0, 1e-4f);
    EXPECT_NEAR(Axes().y, 0.5f, 1e-4f);
    // Lifting the other finger must not release the stick.
    UI::PointerUp(2, {700, 900});
    Tick();
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(Axes().y, 0.5f, 1e-4f);
    UI::PointerUp(1, {300, 550});
    Tick();
    EXPECT_EQ(Axes(), Vec2(0, 0));
}

TEST_F(Joystick, ButtonsAboveThePlayAreaKeepTheirPresses) {
    int clicks = 0;
    UIImage* pause = ImageAt("Pause", nullptr, {120, 120}, {400, 800});
    pause->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(&pause->gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->held());
    // Hiding the HUD while held lets go of the axes.
    UI::PointerDown(1, {300, 500});
    UI::PointerMove(1, {400, 500});
    Tick();
    EXPECT_EQ(Axes().x, 1.f);
    // No Tick follows, so deactivation itself has to clear the axes.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(Axes(), Vec2(0, 0));
}

TEST_F(Joystick, KeysAndTheStickAddUp) {
    Input::Install(engine);
    UI::PointerDown(1, {300, 500});
    UI::PointerMove(1, {250, 500});
    Input::InjectKeyDown(KeyCode::D);
    Tick();
    // Opposite signs keep the sum inside -1..1, so clamping plays no part.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);  // -0.5 + 1
    Input::InjectKeyUp(KeyCode::D);
    Tick();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4f);
}

TEST_F(Joystick, DrawnFaintlyOnlyWhileHeld) {
    EXPECT_TRUE(UI::Overlay().vertices.empty());
    UI::PointerDown(1, {300, 500});
    Tick();
    const OverlayList& ol = UI::Overlay();
    ASSERT_EQ(ol.vertices.size(), 8u);  // base and knob
    // The top byte of the packed colour is alpha.
    EXPECT_LT(ol.vertices[0].color >> 24, 160u);
    // Centred under the finger.
    Vec2 w = UI::CanvasToWindow({300, 500});
    // Vertices 0 and 2 are opposite corners of the first quad, so their midpoint is its centre.
    EXPECT_NEAR((ol.vertices[0].position.x + ol.vertices[2].position.x) / 2, w.x, 1e-3f);
    UI::PointerUp(1, {300, 500});
    Tick();
    EXPECT_TRUE(UI::Overlay().vertices.empty());
}

}  // namespace
