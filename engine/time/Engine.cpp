#include "engine/time/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* current = nullptr;
std::vector<Engine*> alive;  // in the order made
}  // namespace

Engine::Engine() {
    // The first engine takes over what was set up before it (see EngineServices).
    if (alive.empty()) services_.TakeOver(EngineServices::Detached());
    alive.push_back(this);
    MakeCurrent();
}

Engine::~Engine() {
    // Components may stop routines or kill tweens as they go.
    Engine* keep = current;
    MakeCurrent();
    scene_.Clear();
    routines_.StopAll();
    renderer_.reset();
    tweens_.reset();
    physics_.reset();
    services_.Clear();
    std::erase(alive, this);
    // Another engine that was current stays so; else the one made last of those left.
    current = keep != this ? keep : alive.empty() ? nullptr : alive.back();
    Scene::SetCurrent(current ? &current->scene_ : nullptr);
    EngineServices::SetCurrent(current ? &current->services_ : nullptr);
    RoutineScheduler::SetCurrent(current ? &current->routines_ : nullptr);
}

Engine& Engine::Current() {
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

int Engine::AddHook(FrameHook at, std::function<void()> fn) {
    hooks_[static_cast<size_t>(at)].push_back({nextHookId_, std::move(fn)});
    return nextHookId_++;
}

void Engine::RemoveHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](auto& h) { return h.id == id; }),
                   list.end());
}

void Engine::RunHooks(FrameHook at) {
    auto& list = hooks_[static_cast<size_t>(at)];
    // By index: a hook may add another (it runs this frame, at the end).
    for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void Engine::MakeCurrent() {
    current = this;
    Scene::SetCurrent(&scene_);
    EngineServices::SetCurrent(&services_);
    RoutineScheduler::SetCurrent(&routines_);
}

void Engine::SetTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) {
        Log::Warning("time scale " + std::to_string(s) + " refused");
        return;
    }
    if (s == time_.timeScale) return;
    time_.timeScale = s;
    if (onTimeScaleChanged) onTimeScaleChanged(s);
}

void Engine::FixedStep() {
    time_.inFixedStep = true;
    scene_.RunFixedUpdate();
    if (physics_) physics_->Step(static_cast<float>(TimeState::FIXED_STEP_US) * 1e-6f);
    time_.inFixedStep = false;
    routines_.ResumeFixedStep();
}

void Engine::AdvanceClock(double realDtSeconds, int64_t& realUs, int64_t& scaledUs) {
    if (!std::isfinite(realDtSeconds) || realDtSeconds < 0) realDtSeconds = 0;
    // Whole microseconds per frame; the fraction is carried over so that sixty
    // frames of 1/60 s make exactly one second.
    double exactReal =
        std::min(realDtSeconds * 1e6, static_cast<double>(TimeState::MAX_FRAME_US)) + time_.realCarry;
    realUs = std::llround(exactReal);
    time_.realCarry = exactReal - static_cast<double>(realUs);
    double exactScaled = static_cast<double>(realUs) * time_.timeScale + time_.scaledCarry;
    scaledUs = std::llround(exactScaled);
    time_.scaledCarry = exactScaled - static_cast<double>(scaledUs);
    ++time_.frame;
    time_.frameRealUs = realUs;
    time_.frameScaledUs = scaledUs;
}

// Fixed steps of 0.02 s on scaled time; none while the time scale is 0. Each
// step reads its own time: step k of the frame ends at fixedUs, and the real
// clock reads the matching point of the frame's real time, so a physics step
// sees the clock advance by the step each time. The frame's clock is set after.
void Engine::RunFixedSteps(int64_t realUs, int64_t scaledUs) {
    int64_t frameStartScaled = time_.scaledUs;
    int64_t frameStartReal = time_.realUs;
    int64_t frameEndScaled = frameStartScaled + scaledUs;
    time_.accumulatorUs += scaledUs;
    time_.fixedStepsThisFrame = 0;
    while (time_.accumulatorUs >= TimeState::FIXED_STEP_US) {
        if (time_.fixedStepsThisFrame == TimeState::MAX_FIXED_STEPS) {
            // Drop what we cannot catch up on; the fixed clock skips it too.
            time_.accumulatorUs = 0;
            time_.fixedUs = frameEndScaled;
            break;
        }
        time_.accumulatorUs -= TimeState::FIXED_STEP_US;
        time_.fixedUs += TimeState::FIXED_STEP_US;
        time_.scaledUs = time_.fixedUs;
        // scaledUs > 0 here: a step needs scaled time. Integer arithmetic, so
        // every run reads the same microseconds.
        time_.realUs = frameStartReal + (time_.fixedUs - frameStartScaled) * realUs / scaledUs;
        routines_.SetClock(time_.scaledUs, time_.realUs, time_.frame);
        FixedStep();
        ++time_.fixedStepsThisFrame;
    }
    time_.scaledUs = frameEndScaled;
    time_.realUs = frameStartReal + realUs;
    routines_.SetClock(time_.scaledUs, time_.realUs, time_.frame);
}

// One frame, its phases in order.
// In:    realDtSeconds, the wall time since the previous frame (or a fixed step
//        from a test or the script runner).
// State: the clock (integer microseconds), the fixed-step accumulator, the scene,
//        the routine waits, the tweens, the hooks of other modules.
// Out:   the scene advanced by one frame and, unless headless, drawn.
void Engine::Tick(double realDtSeconds) {
    MakeCurrent();
    // 1. Frame-start hooks: the input module applies the events queued since the
    //    last frame, so every phase below reads the same input.
    RunHooks(FrameHook::FRAME_START);

    // 2. Clock: real dt clamped to 1/3 s, scaled dt = real dt x time scale.
    int64_t realUs = 0, scaledUs = 0;
    AdvanceClock(realDtSeconds, realUs, scaledUs);

    // 3. Fixed steps: FixedUpdate, the physics step, routines waiting for a step.
    RunFixedSteps(realUs, scaledUs);

    // 4. Start of the components not yet started.
    scene_.RunStart();

    // 5. Pointer routing: the UI hands the frame's presses, moves and releases to
    //    their controls, so every Update of the frame sees a tap's effect alike.
    RunHooks(FrameHook::POINTER_ROUTING);

    // 6. Update.
    scene_.RunUpdate();

    // 7. Routines: next-frame waits, due scaled waits, due real waits.
    routines_.ResumeFrame(time_.scaledUs, time_.realUs);

    // 8. Tweens: scaled by dt, unscaled by real dt.
    if (tweens_) tweens_->Advance(static_cast<float>(scaledUs * 1e-6), static_cast<float>(realUs * 1e-6));

    // 9. LateUpdate.
    scene_.RunLateUpdate();

    // 10. Deferred destruction.
    scene_.FlushDestroyed();

    // 11. Draw.
    if (renderer_ && !headless) renderer_->Render();
}

namespace Time {
static TimeState& T() {
    return Engine::Current().time();
}
float deltaTime() {
    if (T().inFixedStep) return static_cast<float>(TimeState::FIXED_STEP_US) * 1e-6f;
    return static_cast<float>(T().frameScaledUs * 1e-6);
}
float unscaledDeltaTime() {
    return static_cast<float>(T().frameRealUs * 1e-6);
}
float fixedDeltaTime() {
    return static_cast<float>(TimeState::FIXED_STEP_US) * 1e-6f;
}
double time() {
    return static_cast<double>(T().scaledUs) * 1e-6;
}
double fixedTime() {
    return static_cast<double>(T().fixedUs) * 1e-6;
}
double unscaledTime() {
    return static_cast<double>(T().realUs) * 1e-6;
}
double realtimeSinceStartup() {
    return unscaledTime();
}
float timeScale() {
    return T().timeScale;
}
void SetTimeScale(float s) {
    Engine::Current().SetTimeScale(s);
}
uint64_t frameCount() {
    return T().frame;
}
}  // namespace Time

namespace Application {
void Quit() {
    Engine::Current().RequestQuit();
}
bool IsQuitRequested() {
    return Engine::Current().quitRequested();
}
void SetTargetFrameRate(int fps) {
    Engine::Current().time().targetFrameRate = fps;
}
int targetFrameRate() {
    return Engine::Current().time().targetFrameRate;
}
}  // namespace Application

}  // namespace engine
