#pragma once
// Input state for one frame: keys, mouse, fingers, gamepads and named axes.
//
// The platform shell hands every SDL event to HandleEvent; the events are queued
// and applied together when the frame starts (Install adds that hook), so every
// query answers the same for the whole frame. "Down this frame" and "up this
// frame" mean: between the previous frame start and this one.
//
// Axes "Horizontal" and "Vertical" (-1..1, +x right, +y up) merge the sum of:
//   keys    A/D and the arrows (W/S and up/down for Vertical), and the d-pad: -1, 0 or 1
//   sticks  every gamepad's left stick, with a radial dead zone
//   virtual sources set by name (the on-screen joystick)
// and are clamped to -1..1. They are raw values: no smoothing, no gravity.
//
// The headless script runner injects presses, moves, releases, taps and keys;
// they go through the same queue as real events.
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Pointer.h"
#include "engine/math/Math.h"

union SDL_Event;

namespace engine {

class Engine;

class Input {
public:
    // Applies the queued events at the start of every frame of `engine`.
    static void Install(Engine& engine);
    // What the frame-start hook does: forget last frame's changes, apply the queue.
    static void BeginFrame();
    // Forgets everything: held keys and buttons, pointers, sticks, virtual axes, queue.
    static void Reset();

    // Queues an SDL event; opens and closes gamepads as they come and go. Mouse
    // events made up from touches and finger events made up from the mouse are
    // dropped, so each contact is reported once whatever SDL's touch-mouse hints say.
    static void HandleEvent(const SDL_Event& event);
    // Window size in points and its drawable size in pixels; fingers and the mouse
    // are reported in drawable pixels. Size-change events update it too.
    static void SetScreenSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Keys.
    static bool GetKey(KeyCode key);      // held now
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKeyDown();             // any key or gamepad button went down this frame
    // The back key: Escape, the phone's back button or a gamepad's B went down this frame.
    static bool GetBackDown();

    // Mouse (the mouse is also the pointer MOUSE_POINTER_ID while its left button is held).
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static Vec2 mousePosition();  // drawable pixels, top-left origin

    // Pointers (fingers and the held mouse), in the order they were pressed.
    static std::span<const Pointer> Pointers();
    static const Pointer* FindPointer(PointerId id);
    static int touchCount();  // pointers held now

    // Gamepads (any connected pad).
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static int gamepadCount();

    // Named axes (see above). An unknown name reads 0.
    static float GetAxis(std::string_view axis);
    // Sets one virtual source of an axis ("Horizontal", "Joystick", 0.4). A source
    // keeps its value until set again or cleared; any axis name may be fed this way.
    static void SetVirtualAxis(std::string_view axis, std::string_view source, float value);
    static void ClearVirtualAxis(std::string_view axis, std::string_view source);

    // Injected input (script runner, tests), applied at the next frame start.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // Down at the next frame, up at the one after.
    static void InjectKeyPress(KeyCode key);
    static void InjectPointerDown(PointerId id, Vec2 position);
    static void InjectPointerMove(PointerId id, Vec2 position);
    static void InjectPointerUp(PointerId id, Vec2 position);
    // Pressed at the next frame, released at the one after, in place.
    static void InjectTap(Vec2 position, PointerId id = 0);
    static void InjectGamepadButton(int pad, GamepadButton button, bool down);
    // Left stick of pad `pad`, each axis -1..1, +y up.
    static void InjectGamepadStick(int pad, Vec2 stick);
};

}  // namespace engine
