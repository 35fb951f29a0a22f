#pragma once
// Pointer input as the UI routes it: one stream of presses, moves and releases
// per pointer id (each finger has its own id; the mouse is one more pointer).
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Canvas;

// One raw pointer event, in window pixels (origin top left, y down).
struct PointerInput {
    enum class Phase { DOWN, MOVE, UP, CANCEL };
    int64_t id = 0;
    Phase phase = Phase::DOWN;
    Vec2 window{0, 0};
};

// What a handler is told. Positions are canvas units (origin bottom left, y up).
struct PointerEventData {
    int64_t pointerId = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    GameObject* hit = nullptr;  // topmost raycast target under the pointer now
    Canvas* canvas = nullptr;
};

// Mixed into components that react to pointers (controls, the joystick). A press
// goes to the first handler found from the topmost raycast target upwards; the
// rest of that pointer's stream goes to the same handler; a click is a release
// over the handler that took the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
