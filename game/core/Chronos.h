#pragma once
// Delayed calls: run an action once after some seconds of game time or of real
// time. The waits run as routines on a hidden runner object, "[UTILITY]Chronos",
// made on first use, so callers need not be (enabled) components themselves.
// A pending call cannot be cancelled; it is dropped if the runner is destroyed.
// A zero delay runs when the runner's routines are next resumed, never inside
// the scheduling call. Main thread only.
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class Chronos : public engine::Component {
public:
    using Action = std::function<void()>;

    // After `delay` seconds of scaled game time (does not run while the time scale is 0).
    static void WaitOnSecond(Action act, float delay);
    // After `delay` seconds of real time, paused or not. Screen changes use this one.
    static void WaitOnRealtimeSecond(Action act, float delay);

    // The runner component, or none before the first call.
    static Chronos* instance();

    // A second runner removes itself: the first one keeps the work.
    void Awake() override;

private:
    static void CheckInit();
    static bool Accept(const Action& act);
    static engine::Routine WaitOnSecondRoutine(Action act, float delay);
    static engine::Routine WaitOnRealtimeSecondRoutine(Action act, float delay);
    static void IsInitDone();

    // The runner, and whether the "Init Done" line has been written (once per engine,
    // so once per run in the game): kept with the current engine's services.
    struct State {
        engine::Ref<Chronos> instance;
        bool initDone = false;
    };
    static State& CurrentState();
};
