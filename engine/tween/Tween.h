#pragma once
// Tweens: a value of a target driven from where it is to where it should be over
// a duration, in the frame's tween phase. Start one and chain its options:
//
//   Tween::Move(transform(), waypoint, 1.2f)
//       .SetDelay(0.5f)
//       .SetEase(Ease::LINEAR)
//       .OnStart([this] { anim->SetBool("Walk", true); })
//       .OnComplete([this] { NextStep(); });
//
// Contract (docs/tween.md has the whole of it):
// - The start value is read when the tween starts, after its delay.
// - Duration 0 sets the end value at once, inside the call that makes the tween;
//   its start and completion callbacks run in the next tween phase.
// - Scaled tweens advance by the scaled frame time (frozen at time scale 0),
//   unscaled ones by real time.
// - A completion callback runs once, when the last loop ends; never for a killed
//   tween. A tween started inside a callback is first advanced in the next frame.
// - A tween whose target is destroyed dies silently.
// - Bad input (NaN or negative duration or delay, non-finite targets) logs one
//   warning and is read as 0, or makes no tween; never a crash.
//
// The tween engine of the current Engine is installed on first use; handles are
// small values that read as inactive once their tween is over.
#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

enum class LoopType : uint8_t {
    RESTART,  // every loop runs from the start value to the end value
    YOYO,     // odd loops run forwards, even loops back
};

class Tween {
public:
    // A handle to no tween: every option on it does nothing.
    Tween() = default;

    // --- Transforms ---
    // World position to `to`.
    static Tween Move(Transform& t, const Vec3& to, float duration);
    static Tween LocalMove(Transform& t, const Vec3& to, float duration);
    // World height only; x and z stay free for anything else that moves the object.
    static Tween MoveY(Transform& t, float y, float duration);
    // By `by` from wherever the object is, as increments added each frame, so several
    // of them (and other changes of the position) add up.
    static Tween BlendableMoveBy(Transform& t, const Vec3& by, float duration);
    static Tween BlendableLocalMoveBy(Transform& t, const Vec3& by, float duration);
    // Turn so the forward axis points at `point` (world), fixed when the tween starts,
    // with `up` as up. Flatten the point first for a turn about the vertical only.
    static Tween LookAt(Transform& t, const Vec3& point, float duration, const Vec3& up = math::UP);
    // World / local rotation, the shortest way. Euler degrees or a quaternion.
    static Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration);
    static Tween Rotate(Transform& t, const Quat& to, float duration);
    static Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& t, const Quat& to, float duration);
    // Turn by `eulerDegrees` about the object's own axes, the shortest way, as
    // increments, so it adds to other rotations running on the same object.
    static Tween BlendableLocalRotateBy(Transform& t, const Vec3& eulerDegrees, float duration);
    static Tween Scale(Transform& t, const Vec3& to, float duration);
    static Tween Scale(Transform& t, float uniform, float duration);
    // Swell by `punch` and spring back to the scale the tween started from:
    // `vibrato` swings (at least 1), `elasticity` from 0 (never below the start scale)
    // to 1 (swinging as far below as above).
    static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // --- Anything else, through accessors ---
    // The alpha of a colour; the colour's rgb is read back every frame and left alone.
    static Tween Fade(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                      float alpha, float duration);
    // The alpha of a component whose type registered a colour accessor
    // (engine/tween/ColorAccessors.h); a warning and no tween otherwise.
    static Tween Fade(Component& c, float alpha, float duration);
    // A float (a slider's value, a volume) or a 2D value (a UI anchored position).
    static Tween To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    static Tween To(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                    const Vec2& to, float duration);

    // --- Control ---
    // Kills every tween of `target` without completing it; returns how many.
    static int Kill(TweenTarget target);
    static int KillAll();
    // Live (delayed or running) tweens of `target` / of the current engine.
    static int Count(TweenTarget target);
    static int Count();
    // The ease a new tween gets unless told otherwise (OUT_QUAD until changed).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // --- Options (chain them right after starting the tween) ---
    // Seconds to wait before starting (on the tween's own clock, scaled or not).
    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    // `plays` in all, or -1 for endless; YOYO runs every second play backwards.
    Tween SetLoops(int plays, LoopType type = LoopType::RESTART) const;
    // The target is an offset from the start value (for rotations: a turn about the
    // object's own axes after the start rotation).
    Tween SetRelative(bool relative = true) const;
    // Advance by real time rather than game time.
    Tween SetUnscaled(bool unscaled = true) const;
    // Once, when the delay is over and the tween starts.
    Tween OnStart(std::function<void()> fn) const;
    // Once, when the last loop ends. Never for a killed tween.
    Tween OnComplete(std::function<void()> fn) const;

    // Delayed or running.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Stops this tween where it is, without its completion callback.
    void Kill() const;

private:
    friend class TweenEngine;
    Tween(uint32_t engine, uint32_t index, uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}

    uint32_t engine_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
