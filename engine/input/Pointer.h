#pragma once
// One finger on the screen, or the mouse while a button is held: what the UI
// toolkit routes presses, drags and releases by.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

using PointerId = int64_t;
// The mouse (left button) as a pointer. Fingers use the platform's finger ids,
// which are never negative.
inline constexpr PointerId MOUSE_POINTER_ID = -1;

struct Pointer {
    PointerId id = 0;
    // Drawable pixels of the window, origin at the top-left corner, y down.
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};  // movement since the previous frame
    // This frame's changes. A press and a release in the same frame set both;
    // a released pointer stays in the list for that one frame.
    bool pressed = false;
    bool moved = false;
    bool released = false;
    bool held() const { return !released; }
};

}  // namespace engine
