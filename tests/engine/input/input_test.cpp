#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        Input::SetScreenSize(540, 960, 1080, 1920);  // a high-DPI window: two pixels a point
        Input::Install(engine);
    }

    static void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Input::HandleEvent(e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Input::HandleEvent(e);
    }
    static void MouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Input::HandleEvent(e);
    }
    static void PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        Input::HandleEvent(e);
    }
    static void PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        Input::HandleEvent(e);
    }
};

TEST_F(InputTest, EventsTakeEffectAtTheNextFrameStartAndDownLastsOneFrame) {
    Key(SDL_SCANCODE_SPACE, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::SPACE));
    Tick();
    EXPECT_TRUE(Input::GetKey(KeyCode::SPACE));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::SPACE));
    Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true);
    Tick();
    EXPECT_TRUE(Input::GetKey(KeyCode::SPACE));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::SPACE)) << "auto-repeat is not a new press";
    Key(SDL_SCANCODE_SPACE, false);
    Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::SPACE));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::SPACE));
    Tick();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::SPACE));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesStillCountsAsAPress) {
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RETURN));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RETURN));
    EXPECT_FALSE(Input::GetKey(KeyCode::RETURN));
}

TEST_F(InputTest, AxesMergeKeysSticksAndVirtualSourcesClamped) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> keys;
        Sint16 stickX, stickY;
        float virtualH, virtualV;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0, 0},
        {"D", {SDL_SCANCODE_D}, 0, 0, 0, 0, 1, 0},
        {"left arrow and W", {SDL_SCANCODE_LEFT, SDL_SCANCODE_W}, 0, 0, 0, 0, -1, 1},
        {"A and D cancel", {SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0, 0, 0, 0, 0},
        {"S and down arrow do not add up", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, 0, 0, 0, 0, 0, -1},
        {"stick inside the dead zone", {}, 3000, -3000, 0, 0, 0, 0},
        // 0.6 of full travel along x: (0.6 - 0.2) / 0.8 = 0.5 after the dead zone.
        {"stick right, y down on SDL is down", {}, 19660, 0, 0, 0, 0.5f, 0},
        {"stick pushed down", {}, 0, 19660, 0, 0, 0, -0.5f},
        {"key and stick clamp", {SDL_SCANCODE_D}, 19660, 0, 0, 0, 1, 0},
        {"virtual only", {}, 0, 0, -0.3f, 0.8f, -0.3f, 0.8f},
        {"virtual and stick add", {}, 19660, 0, 0.25f, 0, 0.75f, 0},
        {"key against virtual", {SDL_SCANCODE_RIGHT}, 0, 0, -0.4f, 0, 0.6f, 0},
        {"all three clamp low", {SDL_SCANCODE_A}, -32768, 0, -1, -5, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        for (SDL_Scancode k : c.keys) Key(k, true);
        PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
        PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
        Input::SetVirtualAxis("Horizontal", "Joystick", c.virtualH);
        Input::SetVirtualAxis("Vertical", "Joystick", c.virtualV);
        Tick();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-3f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-3f);
    }
}

TEST_F(InputTest, VirtualSourcesAreIndependentAndClearable) {
    Input::SetVirtualAxis("Horizontal", "Joystick", 0.5f);
    Input::SetVirtualAxis("Horizontal", "Replay", 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.75f);
    Input::SetVirtualAxis("Horizontal", "Joystick", 0.1f);  // overwrites its own value only
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.35f);
    Input::ClearVirtualAxis("Horizontal", "Replay");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.1f);
    Input::SetVirtualAxis("Throttle", "Joystick", 0.9f);  // any axis name can be fed
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.f);
}

TEST_F(InputTest, EachFingerIsTrackedByItsIdInDrawablePixels) {
    Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 7, 0.75f, 0.1f);
    Tick();
    ASSERT_EQ(Input::Pointers().size(), 2u);
    const Pointer* a = Input::FindPointer(3);
    const Pointer* b = Input::FindPointer(7);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Input::Pointers()[0].id, 3) << "in press order";
    EXPECT_EQ(a->position, Vec2(270, 960));
    EXPECT_EQ(b->position, Vec2(810, 192));
    EXPECT_TRUE(a->pressed && b->pressed);
    EXPECT_EQ(Input::touchCount(), 2);

    Finger(SDL_FINGERMOTION, 3, 0.3f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.75f, 0.1f);
    Tick();
    a = Input::FindPointer(3);
    b = Input::FindPointer(7);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->pressed);
    EXPECT_TRUE(a->moved);
    EXPECT_NEAR(a->delta.x, 54, 1e-3);
    EXPECT_EQ(a->pressPosition, Vec2(270, 960));
    EXPECT_FALSE(b->moved);
    EXPECT_TRUE(b->released);
    EXPECT_EQ(Input::touchCount(), 1);

    Tick();
    EXPECT_EQ(Input::FindPointer(7), nullptr) << "a released finger stays for one frame only";
    a = Input::FindPointer(3);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->moved);
    EXPECT_EQ(a->delta, Vec2(0, 0));
}

TEST_F(InputTest, AQuickTapBetweenFramesShowsBothPressAndRelease) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1, 0.9f, 0.9f);  // late motion of a lifted finger is dropped
    Tick();
    const Pointer* p = Input::FindPointer(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed && p->released);
    EXPECT_EQ(p->position, Vec2(540, 960));
}

TEST_F(InputTest, MouseAndTouchAreEachReportedOnceWhateverTheHints) {
    // A touch that SDL also turns into mouse events.
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    MouseButton(true, 270, 480, SDL_TOUCH_MOUSEID);
    Tick();
    EXPECT_EQ(Input::Pointers().size(), 1u);
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::LEFT));
    Input::Reset();

    // A mouse click that SDL also turns into finger events (SDL_MOUSE_TOUCH_EVENTS=1).
    MouseButton(true, 100, 200);
    Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    Tick();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].id, MOUSE_POINTER_ID);
    EXPECT_EQ(Input::Pointers()[0].position, Vec2(200, 400)) << "window points to drawable pixels";
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::LEFT));
    MouseButton(false, 100, 200);
    Tick();
    EXPECT_TRUE(Input::FindPointer(MOUSE_POINTER_ID)->released);
    Tick();
    EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, BackKeyComesFromEscapeThePhonesBackButtonAndGamepadB) {
    auto backAfter = [&](auto press) {
        Input::Reset();
        press();
        Tick();
        bool first = Input::GetBackDown();
        Tick();
        return first && !Input::GetBackDown();
    };
    EXPECT_TRUE(backAfter([&] { Key(SDL_SCANCODE_ESCAPE, true); }));
    EXPECT_TRUE(backAfter([&] { Key(SDL_SCANCODE_AC_BACK, true); }));
    EXPECT_TRUE(backAfter([&] { PadButton(4, SDL_CONTROLLER_BUTTON_B, true); }));
    EXPECT_FALSE(backAfter([&] { PadButton(4, SDL_CONTROLLER_BUTTON_A, true); }));
    EXPECT_FALSE(backAfter([&] { Key(SDL_SCANCODE_BACKSPACE, true); }));
    EXPECT_TRUE(backAfter([&] { Input::InjectKeyPress(KeyCode::ESCAPE); }));
}

TEST_F(InputTest, InjectedTapsAndKeyPressesSpanTwoFrames) {
    Input::InjectTap({100, 200}, 5);
    Input::InjectKeyPress(KeyCode::W);
    Tick();
    const Pointer* p = Input::FindPointer(5);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed);
    EXPECT_FALSE(p->released);
    EXPECT_EQ(p->position, Vec2(100, 200));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
    Tick();
    p = Input::FindPointer(5);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->released);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    Tick();
    EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, InjectedDragMovesOnePointer) {
    Input::InjectPointerDown(2, {10, 10});
    Tick();
    Input::InjectPointerMove(2, {30, 10});
    Input::InjectPointerMove(2, {40, 20});
    Tick();
    const Pointer* p = Input::FindPointer(2);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->moved);
    EXPECT_EQ(p->delta, Vec2(30, 10));
    Input::InjectPointerUp(2, {40, 20});
    Tick();
    EXPECT_TRUE(Input::FindPointer(2)->released);
    EXPECT_FALSE(Input::FindPointer(2)->moved);
}

TEST_F(InputTest, DpadAndStickOfAnInjectedPadFeedTheAxes) {
    Input::InjectGamepadButton(0, GamepadButton::DPAD_LEFT, true);
    Input::InjectGamepadStick(1, {0, 1});
    Tick();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
    EXPECT_EQ(Input::gamepadCount(), 2);
    EXPECT_TRUE(Input::anyKeyDown());
}

}  // namespace
