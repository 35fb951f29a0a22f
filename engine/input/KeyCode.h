#pragma once
// Keys, mouse buttons and gamepad buttons as the game names them. Key values are
// the physical key positions of the platform layer (scancodes), so a layout
// change never moves WASD; only the keys the game and its tools use are named.
#include <cstdint>

namespace engine {

enum class KeyCode : uint16_t {
    NONE = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    ALPHA1 = 30,
    ALPHA2,
    ALPHA3,
    ALPHA4,
    ALPHA5,
    ALPHA6,
    ALPHA7,
    ALPHA8,
    ALPHA9,
    ALPHA0,
    RETURN = 40,
    ESCAPE = 41,
    BACKSPACE = 42,
    TAB = 43,
    SPACE = 44,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RIGHT_ARROW = 79,
    LEFT_ARROW = 80,
    DOWN_ARROW = 81,
    UP_ARROW = 82,
    LEFT_CONTROL = 224,
    LEFT_SHIFT = 225,
    LEFT_ALT = 226,
    RIGHT_CONTROL = 228,
    RIGHT_SHIFT = 229,
    RIGHT_ALT = 230,
    // The phone's back button.
    APP_BACK = 270,
};
inline constexpr int KEY_CODE_COUNT = 512;

enum class MouseButton : uint8_t { LEFT = 0, MIDDLE = 1, RIGHT = 2 };
inline constexpr int MOUSE_BUTTON_COUNT = 3;

// The standard gamepad layout: A is the bottom face button, B the right one.
enum class GamepadButton : uint8_t {
    A = 0,
    B,
    X,
    Y,
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
};
inline constexpr int GAMEPAD_BUTTON_COUNT = 15;

}  // namespace engine
