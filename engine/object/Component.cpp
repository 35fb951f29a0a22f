/*
 * Switches a component on and off through its scene and runs routines on its behalf. The scheduler
 * owns their progress; routines_ only remembers handles, so StopAllCoroutines can end them
 * together.
 */
#include "engine/object/Component.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    gameObject_->scene().SetComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject_->activeInHierarchy()) {
        // A routine cannot run on an inactive object; it is dropped unstarted.
        return {};
    }
    auto& sched = *RoutineScheduler::Current();
    // Forget handles of routines that have ended, so the list stays short.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [&](RoutineHandle h) { return !sched.IsRunning(h); }),
                    routines_.end());
    RoutineHandle h = sched.Start(this, std::move(routine));
    // A routine no longer running when Start returns is not remembered.
    if (sched.IsRunning(h)) routines_.push_back(h);
    return h;
}

void Component::StopCoroutine(RoutineHandle handle) {
    // The handle stays in routines_ until a later StartCoroutine prunes it.
    if (auto* sched = RoutineScheduler::Current()) sched->Stop(handle);
}

void Component::StopAllCoroutines() {
    RoutineScheduler* sched = RoutineScheduler::Current();
    if (routines_.empty() || !sched) return;
    std::vector<RoutineHandle> hs;
    // Emptying the list first lets the loop walk a local copy that changes to routines_ cannot
    // disturb.
    hs.swap(routines_);
    for (RoutineHandle h : hs) sched->Stop(h);
}

}  // namespace engine
