#pragma once
// The engine: one scene, the clock, the routine scheduler and the systems a
// frame drives. Engine::Tick(realDt) is one frame; the platform shell (window,
// headless runner, a browser's frame callback) calls it once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Services.h"
#include "engine/object/Scene.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// Systems the frame drives. Each lives in its own module and is installed by
// whoever builds the engine (the game's shell, a test), so a module can be left
// out where it is not needed.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // One fixed step: sync kinematic bodies, simulate `dt`, sync dynamic bodies
    // back, dispatch trigger and collision events.
    virtual void Step(float dt) = 0;
};

class TweenSystem {
public:
    virtual ~TweenSystem() = default;
    virtual void Advance(float scaledDt, float realDt) = 0;
};

class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() = 0;
    // Whether the window should have a depth buffer of its own: false where the
    // scene is drawn into a target of its own and the window only takes the copy
    // (Window::SetDepthBuffer; MainLoop follows it).
    virtual bool windowNeedsDepth() const { return true; }
};

struct TimeState {
    static constexpr int64_t FIXED_STEP_US = 20000;  // 0.02 s
    // A long hitch (debugger, phone call) would otherwise replay seconds of physics at once.
    static constexpr int64_t MAX_FRAME_US = 333333;  // 1/3 s
    // Bound on fixed steps per frame, so a high time scale cannot stall a frame.
    static constexpr int MAX_FIXED_STEPS = 16;

    // Inside a fixed step realUs and scaledUs read that step's own time (see
    // Engine::Tick); elsewhere the frame's.
    int64_t realUs = 0;    // unscaled time since start
    int64_t scaledUs = 0;  // game time
    int64_t fixedUs = 0;   // game time the fixed steps have simulated up to
    int64_t frameRealUs = 0;
    int64_t frameScaledUs = 0;
    int64_t accumulatorUs = 0;
    float timeScale = 1.f;
    double realCarry = 0, scaledCarry = 0;  // sub-microsecond remainders
    uint64_t frame = 0;
    bool inFixedStep = false;
    int fixedStepsThisFrame = 0;
    int targetFrameRate = -1;
};

// Points of the frame where other modules hook in, named for what runs there.
enum class FrameHook : uint8_t {
    FRAME_START,      // before the clock: input sampling, vibration pulses, frame-start checks
    POINTER_ROUTING,  // after Start, before Update: the UI routes the frame's pointer events
};
inline constexpr size_t FRAME_HOOK_COUNT = 2;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made or ticked last; when the current engine is destroyed, the
    // one made last of those still alive.
    static Engine& Current();
    static bool HasCurrent();

    // The state of this engine's services (see engine/core/Services.h); current
    // whenever this engine is.
    EngineServices& services() { return services_; }

    Scene& scene() { return scene_; }
    RoutineScheduler& routines() { return routines_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    void SetPhysics(std::unique_ptr<PhysicsSystem> p) { physics_ = std::move(p); }
    void SetTweens(std::unique_ptr<TweenSystem> t) { tweens_ = std::move(t); }
    void SetRenderer(std::unique_ptr<RenderSystem> r) { renderer_ = std::move(r); }
    PhysicsSystem* physics() const { return physics_.get(); }
    TweenSystem* tweens() const { return tweens_.get(); }
    RenderSystem* renderer() const { return renderer_.get(); }

    // Hooks run in the order added at their point of every Tick. The id removes
    // the hook; ids are unique across points.
    int AddHook(FrameHook at, std::function<void()> fn);
    void RemoveHook(int id);
    bool HasHook(FrameHook at) const { return !hooks_[static_cast<size_t>(at)].empty(); }
    // Shorthands for FrameHook::FRAME_START.
    int AddFrameStartHook(std::function<void()> fn) { return AddHook(FrameHook::FRAME_START, std::move(fn)); }
    void RemoveFrameStartHook(int id) { RemoveHook(id); }
    // Told every time the time scale changes (the event trace listens).
    std::function<void(float)> onTimeScaleChanged;

    void SetTimeScale(float s);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool headless = false;

    void Tick(double realDtSeconds);

private:
    void MakeCurrent();
    void RunHooks(FrameHook at);
    // Advances the clock by one frame; the frame's real and scaled microseconds.
    void AdvanceClock(double realDtSeconds, int64_t& realUs, int64_t& scaledUs);
    void RunFixedSteps(int64_t realUs, int64_t scaledUs);
    void FixedStep();

    // First, so it is destroyed last: the scene's components reach services as they go.
    EngineServices services_;
    RoutineScheduler routines_;
    Scene scene_;
    TimeState time_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<RenderSystem> renderer_;
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_[FRAME_HOOK_COUNT];
    int nextHookId_ = 1;
    bool quitRequested_ = false;
};

// Seconds at the edge, read from the current engine.
namespace Time {
float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
float unscaledDeltaTime();  // real frame time
float fixedDeltaTime();     // 0.02
double fixedTime();         // game seconds the fixed steps have reached (the step's own inside one)
double time();              // scaled seconds since start
double unscaledTime();      // real seconds since start
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float s);
uint64_t frameCount();
}  // namespace Time

namespace Application {
void Quit();
bool IsQuitRequested();
void SetTargetFrameRate(int fps);
int targetFrameRate();
}  // namespace Application

}  // namespace engine
