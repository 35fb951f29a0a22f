#pragma once
// The queue between the event sources (SDL, injection) and the frame's state.
// Internal to engine/input.
#include <cstdint>

#include "engine/input/Pointer.h"
#include "engine/math/Math.h"

namespace engine::input_detail {

struct InputEvent {
    enum Type : uint8_t {
        KEY,
        MOUSE_BUTTON,
        MOUSE_MOVE,
        POINTER_DOWN,
        POINTER_MOVE,
        POINTER_UP,
        PAD_ADDED,
        PAD_REMOVED,
        PAD_BUTTON,
        PAD_AXIS,  // code 0: x, 1: y (+y up), value -1..1
    };
    Type type = KEY;
    bool down = false;
    int code = 0;
    int64_t id = 0;  // pointer id or gamepad instance id
    Vec2 position{0, 0};
    float value = 0;
};

// Applied at the next frame start.
void Push(const InputEvent& e);
// Applied at the frame start after the next one (the second half of a tap).
void PushLater(const InputEvent& e);

}  // namespace engine::input_detail
