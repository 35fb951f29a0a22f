#pragma once
// Pop-out and pop-in animations on a node's scale, built on tweens. Stateless:
// every call starts its own tweens, and a later call on the same node kills the
// running one first, so the earlier call's completion steps never run.
//
//   // A shop card popping in to its resting scale:
//   Anim::AnimationObjectManager::Growth(card.transform(), Vec3(1), 0.15f, false, nullptr);
//   // A panel's children popping out, then the panel switching off:
//   Anim::AnimationObjectManager::Shrinked(panel.transform(), 0.3f, true, [] { ... });
//
// Shrinked lasts 1.5 x duration (swell to 1.1 x in half the duration, then to
// zero); Growth lasts 2 x duration (zero to 1.1 x the target, then the target).
// Tweens use the tween engine's default ease and run on scaled time.
#include <functional>

#include "engine/math/Math.h"
#include "engine/object/Transform.h"

namespace Anim {

class AnimationObjectManager {
public:
    using Callback = std::function<void()>;
    static constexpr float SWELL = 0.1f;  // the overshoot, as a fraction of the normal scale

    // Pops the node out and switches it off, or, with `onParent`, each of its active
    // direct children whose scale is not zero, and then the node. `onComplete` runs
    // once: when the node (or the first child taken) has finished. A node at scale
    // zero is left alone and `onComplete` never runs.
    static void Shrinked(engine::Transform& transform, float duration, bool onParent, Callback onComplete);
    // Switches the node on and pops it in from zero to `targetSize`, or, with
    // `onParent`, each of its active direct children to the scale it has now
    // (`targetSize` unused). `onComplete` runs once, when the node (or the first
    // child) has settled. A node at zero with a zero target is only switched on.
    static void Growth(engine::Transform& transform, const engine::Vec3& targetSize, float duration,
                       bool onParent, Callback onComplete);

private:
    // The second stage of a shrink: from the swell to zero, then switching off.
    static void _Shrinked(engine::Transform& transform, const engine::Vec3& normalSize, float duration,
                          bool onParent, Callback onComplete);
    // The second stage of a growth: from the swell down to the target.
    static void _Growth(engine::Transform& transform, const engine::Vec3& targetSize, float duration,
                        Callback onComplete);

    static void ShrinkOne(engine::Transform& node, float duration, bool onParent, Callback onComplete);
    static void GrowOne(engine::Transform& node, const engine::Vec3& targetSize, float duration,
                        Callback onComplete);
};

}  // namespace Anim
