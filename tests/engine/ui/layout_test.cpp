#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SafeInset.h"

using namespace engine;
using namespace uitest;

namespace {

class Layout : public UITest {};

struct Screen {
    const char* name;
    int w, h;
    float scale;  // expected window pixels per canvas unit
};

// Portrait phone at the reference, a tall 21:9 phone, a 4:3 tablet, a landscape desktop window.
const Screen SCREENS[] = {
    {"9:16", 1080, 1920, 1.f},
    {"21:9", 1080, 2520, 1.f},
    {"4:3", 1536, 2048, 2048.f / 1920.f},
    {"desktop", 1920, 1080, 1080.f / 1920.f},
};

TEST_F(Layout, AnchorsHoldOnEveryAspectRatio) {
    GameObject* corner = Rect("Corner", nullptr, {200, 100}, {40, -40}, {0, 1}, {0, 1});
    corner->GetComponent<RectTransform>()->SetPivot({0, 1});
    GameObject* centre = Rect("Centre", nullptr, {300, 300});
    GameObject* bottomBar = Rect("Bar", nullptr, {-100, 150}, {0, 50}, {0, 0}, {1, 0});
    bottomBar->GetComponent<RectTransform>()->SetPivot({0.5f, 0});

    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        UI::SetScreenSize(s.w, s.h);
        const float k = s.scale;
        EXPECT_NEAR(canvas->scaleFactor(), k, 1e-5f);
        // The reference rectangle always fits: the canvas only grows along one side.
        EXPECT_GE(canvas->size().x + 1e-3f, 1080.f);
        EXPECT_GE(canvas->size().y + 1e-3f, 1920.f);
        ExpectRectNear(WindowRect(corner), {40 * k, 40 * k, 200 * k, 100 * k});
        ExpectRectNear(WindowRect(centre), {s.w / 2.f - 150 * k, s.h / 2.f - 150 * k, 300 * k, 300 * k});
        ExpectRectNear(WindowRect(bottomBar), {50 * k, s.h - 200 * k, s.w - 100 * k, 150 * k});
    }
}

TEST_F(Layout, SafeAreaKeepsContentClearOfTheNotch) {
    UI::SetScreenSize(1080, 2400);
    // 120 px notch at the top, 60 px gesture bar at the bottom.
    UI::SetSafeArea({0, 120, 1080, 2400 - 180});
    GameObject* safe = Rect("Safe");
    safe->AddComponent<SafeArea>();
    GameObject* full = Rect("Full");
    full->GetComponent<RectTransform>()->Stretch();
    GameObject* top = Rect("Top", safe, {200, 100}, {0, 0}, {0.5f, 1}, {0.5f, 1});
    top->GetComponent<RectTransform>()->SetPivot({0.5f, 1});

    ExpectRectNear(WindowRect(safe), {0, 120, 1080, 2220});
    ExpectRectNear(WindowRect(full), {0, 0, 1080, 2400});
    ExpectRectNear(WindowRect(top), {440, 120, 200, 100});

    // A new report moves the content with it.
    UI::SetSafeArea({0, 80, 1080, 2320});
    ExpectRectNear(WindowRect(top), {440, 80, 200, 100});
}

TEST_F(Layout, SafeInsetMovesEdgeAnchoredContentInWithoutANewParent) {
    UI::SetScreenSize(1170, 2532);
    // A notch of 141 px, a gesture bar of 102 px and a rounded corner of 30 px on the right.
    UI::SetSafeArea({0, 141, 1170 - 30, 2532 - 141 - 102});
    const float s = 1170.f / 1080.f;  // window pixels per canvas unit on this tall phone
    GameObject* corner = Rect("Corner", nullptr, {170, 170}, {130, -140}, {0, 1}, {0, 1});
    GameObject* pill = Rect("Pill", nullptr, {400, 110}, {-250, -140}, {1, 1}, {1, 1});
    GameObject* play = Rect("Play", nullptr, {600, 180}, {0, 500}, {0.5f, 0}, {0.5f, 0});
    GameObject* middle = Rect("Middle", nullptr, {300, 300});
    GameObject* plain = Rect("Plain", nullptr, {170, 170}, {130, -140}, {0, 1}, {0, 1});
    for (GameObject* go : {corner, pill, play, middle}) go->AddComponent<SafeInset>();
    const UIRect before = WindowRect(plain);
    ExpectRectNear(WindowRect(corner), {before.x, before.y + 141, before.width, before.height});
    const UIRect pillRect = WindowRect(pill);
    EXPECT_NEAR(pillRect.x + pillRect.width, 1170 - 30 - (250 - 200) * s, 1.f);  // in from the right corner
    EXPECT_NEAR(pillRect.y, 141 + (140 - 55) * s, 1.f);
    EXPECT_NEAR(WindowRect(play).y + WindowRect(play).height, 2532 - 102 - (500 - 90) * s, 1.f);
    ExpectRectNear(WindowRect(middle), {585 - 150 * s, 1266 - 150 * s, 300 * s, 300 * s});
    // The anchored position stays the template's; switched off, the element goes back.
    EXPECT_EQ(corner->GetComponent<RectTransform>()->anchoredPosition(), Vec2(130, -140));
    corner->GetComponent<SafeInset>()->SetEnabled(false);
    ExpectRectNear(WindowRect(corner), before);
}

TEST_F(Layout, TransformMovesShowUpInAnchoredPosition) {
    GameObject* a = Rect("A", nullptr, {100, 100}, {10, 20}, {1, 1}, {1, 1});
    auto* rt = a->GetComponent<RectTransform>();
    UI::ForceLayout();
    // A tween moves the Transform in world (canvas) space.
    Vec3 p = a->transform().position();
    a->transform().SetPosition(p + Vec3(5, -7, 0));
    EXPECT_NEAR(rt->anchoredPosition().x, 15, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition().y, 13, 1e-4f);
    // The anchored position survives a resize of the parent.
    UI::SetScreenSize(1080, 2520);
    UI::ForceLayout();
    EXPECT_NEAR(rt->anchoredPosition().x, 15, 1e-4f);
    ExpectRectNear(WindowRect(a), {1080 + 15 - 50, -13 - 50, 100, 100});
}

TEST_F(Layout, WorldPositionIsCanvasSpace) {
    GameObject* target = Rect("Target", nullptr, {50, 50}, {-300, 400});
    UI::ForceLayout();
    Vec3 w = target->transform().position();
    EXPECT_NEAR(w.x, 540 - 300, 1e-3f);
    EXPECT_NEAR(w.y, 960 + 400, 1e-3f);
    // Moving another element onto it, as a coin flight does, puts their centres together.
    GameObject* coin = Rect("Coin", Rect("Panel", nullptr, {400, 400}, {100, 100}), {20, 20});
    UI::ForceLayout();
    coin->transform().SetPosition(target->transform().position());
    Vec2 a = CanvasCenter(coin), b = CanvasCenter(target);
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(Layout, ScaleAndRotationApplyAroundThePivot) {
    GameObject* panel = Rect("Panel", nullptr, {200, 100});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(WindowRect(panel), {540 - 50, 960 - 25, 100, 50});
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRectNear(WindowRect(panel), {540 - 50, 960 - 100, 100, 200}, 0.05f);
}

TEST_F(Layout, MinimisedWindowKeepsTheLastLayout) {
    GameObject* centre = Rect("Centre", nullptr, {300, 300});
    UIRect before = WindowRect(centre);
    UI::SetScreenSize(0, 0);
    UI::Overlay();
    UI::ForceLayout();
    UI::SetScreenSize(1080, 1920);
    ExpectRectNear(WindowRect(centre), before);
}

}  // namespace
