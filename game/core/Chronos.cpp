#include "game/core/Chronos.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/time/Routine.h"
#include "game/core/DevLog.h"

void Chronos::WaitOnSecond(Action act, float delay) {
    CheckInit();
    if (Accept(act)) instance_->StartCoroutine(WaitOnSecondRoutine(std::move(act), delay));
}

void Chronos::WaitOnRealtimeSecond(Action act, float delay) {
    CheckInit();
    if (Accept(act)) instance_->StartCoroutine(WaitOnRealtimeSecondRoutine(std::move(act), delay));
}

// A call without an action would fail only when it fires, far from its cause:
// refuse it where it is made.
bool Chronos::Accept(const Action& act) {
    if (act) return true;
    DevLog::LogWarning("Chronos: a delayed call without an action was ignored");
    return false;
}

void Chronos::Awake() {
    Chronos* current = instance_.get();
    if (current && current != this)
        engine::Destroy(&gameObject());
    else
        instance_ = this;
}

void Chronos::CheckInit() {
    if (instance_) return;
    DevLog::Log("Chronos usage detected!!");
    DevLog::Log("Chronos Init...");
    engine::GameObject* runner = engine::GameObject::Create("[UTILITY]Chronos");
    runner->hideInHierarchy = true;
    instance_ = runner->AddComponent<Chronos>();
}

void Chronos::IsInitDone() {
    engine::Scene* scene = engine::Scene::Current();
    uint64_t serial = scene ? scene->serial() : 0;
    if (chronosInitScene == serial) return;
    DevLog::Log("Chronos Init Done!");
    chronosInitScene = serial;
}

engine::Routine Chronos::WaitOnSecondRoutine(Action act, float delay) {
    co_await engine::WaitForSeconds(delay);
    IsInitDone();
    act();
}

engine::Routine Chronos::WaitOnRealtimeSecondRoutine(Action act, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    IsInitDone();
    act();
}
