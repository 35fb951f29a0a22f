#pragma once
// One tween as the engine stores it: a plain record in a pooled slot. The hot part
// (what every frame reads) is kept apart from the callbacks and accessors, which
// only generic tweens and starts and ends touch.
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace tween {

enum class Kind : uint8_t {
    MOVE,              // world position
    LOCAL_MOVE,        // local position
    MOVE_Y,            // world height only
    BLEND_MOVE,        // world position, by increments
    BLEND_LOCAL_MOVE,  // local position, by increments
    LOOK_AT,           // world rotation towards a point fixed at the start
    ROTATE,            // world rotation, shortest way
    LOCAL_ROTATE,      // local rotation, shortest way
    BLEND_LOCAL_ROTATE_BY,
    SCALE,        // local scale
    PUNCH_SCALE,  // local scale, oscillating back to the start value
    FLOAT,        // getter / setter
    VEC2,         // getter / setter
    ALPHA,        // colour getter / setter, alpha only
};

enum class State : uint8_t {
    FREE,     // slot unused
    DELAYED,  // waiting out its delay
    RUNNING,
    DEAD,  // completed or killed; freed at the end of the tween phase
};

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
struct Vec2Access {
    std::function<Vec2()> get;
    std::function<void(Vec2)> set;
};
struct ColorAccess {
    std::function<Color()> get;
    std::function<void(const Color&)> set;
};

struct Hot {
    uint32_t generation = 1;
    State state = State::FREE;
    Kind kind = Kind::MOVE;
    Ease ease = Ease::OUT_QUAD;
    LoopType loopType = LoopType::RESTART;
    bool relative = false;
    bool unscaled = false;
    bool begun = false;          // start values captured
    bool startCalled = false;    // OnStart ran (or had nothing to run)
    bool appliedAtOnce = false;  // a zero-duration tween already set its end value
    int32_t loops = 1;           // plays in all; -1 for endless
    int32_t loopsDone = 0;
    float duration = 0;
    float delay = 0;     // as set
    float waited = 0;    // delay time passed
    float elapsed = 0;   // time into the current loop
    float lastE = 0;     // eased progress applied last (increments of blendable tweens)
    int32_t swings = 1;  // PUNCH_SCALE
    float elasticity = 1;
    float angle = 0;  // BLEND_LOCAL_ROTATE_BY, degrees about `up`
    ObjectHandle life{};
    const void* id = nullptr;
    Transform* transform = nullptr;
    Vec3 to{0};            // the target as given (a point for LOOK_AT, Euler degrees for rotate-by)
    Vec3 from{0};          // captured at the start
    Vec3 end{0};           // `to`, or from + to when relative
    Quat qTo{1, 0, 0, 0};  // rotations as given
    Quat qFrom{1, 0, 0, 0};
    Quat qEnd{1, 0, 0, 0};
    Vec3 up{0, 1, 0};  // LOOK_AT; the rotation axis of rotate-by
};

struct Cold {
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::variant<std::monostate, FloatAccess, Vec2Access, ColorAccess> access;
};

}  // namespace tween
}  // namespace engine
