#include "game/core/Chronos.h"

#include <utility>

#include "engine/core/Services.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/routine/Routine.h"
#include "game/core/DevLog.h"

Chronos::State& Chronos::CurrentState() {
    return engine::EngineServices::Current().Get<State>();
}

Chronos* Chronos::instance() {
    return CurrentState().instance.get();
}

void Chronos::WaitOnSecond(Action act, float delay) {
    CheckInit();
    if (Accept(act)) CurrentState().instance->StartCoroutine(WaitOnSecondRoutine(std::move(act), delay));
}

void Chronos::WaitOnRealtimeSecond(Action act, float delay) {
    CheckInit();
    if (Accept(act))
        CurrentState().instance->StartCoroutine(WaitOnRealtimeSecondRoutine(std::move(act), delay));
}

// A call without an action would fail only when it fires, far from its cause:
// refuse it where it is made.
bool Chronos::Accept(const Action& act) {
    if (act) return true;
    DevLog::LogWarning("Chronos: a delayed call without an action was ignored");
    return false;
}

void Chronos::Awake() {
    Chronos* current = instance();
    if (current && current != this)
        engine::Destroy(&gameObject());
    else
        CurrentState().instance = this;
}

void Chronos::CheckInit() {
    if (instance()) return;
    DevLog::Log("Chronos usage detected!!");
    DevLog::Log("Chronos Init...");
    engine::GameObject* runner = engine::GameObject::Create("[UTILITY]Chronos");
    runner->hideInHierarchy = true;
    CurrentState().instance = runner->AddComponent<Chronos>();
}

void Chronos::IsInitDone() {
    State& s = CurrentState();
    if (s.initDone) return;
    DevLog::Log("Chronos Init Done!");
    s.initDone = true;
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
