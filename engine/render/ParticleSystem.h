#pragma once
// A CPU particle system: emission by rate and bursts from a shape, lifetime,
// start values, gravity, colour and size over lifetime, texture-sheet frames.
// Drawn by a ParticleSystemRenderer on the same object (camera-facing quads), or
// read through particles() by whoever draws it another way (the UI).
//
// It simulates itself in LateUpdate on scaled time (real time with
// useUnscaledTime) while playing. Simulate() advances it by hand and pauses the
// self-simulation, so the caller owns its clock from then on; Play() resumes.
//
// Random draws come from the system's own generator, seeded from randomSeed, or,
// with autoRandomSeed, from engine::Random at each (re)start: the same seed gives
// the same particles.
#include <functional>
#include <span>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/ParticleTypes.h"

namespace engine {

enum class SimulationSpace { LOCAL, WORLD };
// How the object's scale applies: HIERARCHY, its world scale to shape, motion and
// size; LOCAL, its own local scale only; SHAPE, the world scale to the shape only.
enum class ScalingMode { HIERARCHY, LOCAL, SHAPE };
// What happens when the system has stopped and its last particle has died.
enum class StopAction { NONE, DISABLE, DESTROY, CALLBACK };

class ParticleSystem : public Component {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";
    static constexpr float GRAVITY = 9.81f;

    // Main settings.
    float duration = 5.f;  // seconds of one loop (emission repeats each loop when looping)
    bool looping = true;
    float startDelay = 0.f;
    Range startLifetime{5.f};
    Range startSpeed{5.f};
    Range startSize{1.f};
    Range startRotation{0.f};  // degrees
    ColorRange startColor;
    float gravityModifier = 0.f;  // times GRAVITY, downwards in world space
    SimulationSpace simulationSpace = SimulationSpace::LOCAL;
    ScalingMode scalingMode = ScalingMode::LOCAL;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    StopAction stopAction = StopAction::NONE;
    bool autoRandomSeed = true;
    uint32_t randomSeed = 0;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.f;  // particles per second
    std::vector<Burst> bursts;

    ShapeModule shape;

    // Over lifetime (each applies when enabled).
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;  // multiplies the start colour
    bool sizeOverLifetimeEnabled = false;
    Curve sizeOverLifetime;           // multiplies the start size
    Range rotationOverLifetime{0.f};  // degrees per second, picked per particle

    TextureSheetAnimation textureSheetAnimation;

    // Called for StopAction::CALLBACK.
    std::function<void()> onStopped;

    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    // Stops emitting; the live particles play out (or are cleared with `clear`).
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by `t` seconds now; from the start first when `restart`. Pauses the
    // system's own simulation.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Emits `count` particles at once, regardless of the emission settings.
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Emitting or with live particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current loop.
    float time() const { return time_; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Copies up to `capacity` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int capacity) const;

    // A particle's look now, with the over-lifetime settings applied (size includes
    // the scaling mode's scale).
    Color GetCurrentColor(const Particle& p) const;
    float GetCurrentSize(const Particle& p) const;
    // Texture-sheet rectangle of a particle (uMin, vMin, uMax, vMax); the whole
    // image when the sheet animation is off.
    Vec4 GetFrameRect(const Particle& p) const;

    // The matrix from simulation space to world space (identity for WORLD).
    Mat4 SimulationToWorld() const;

    void Awake() override;
    void LateUpdate() override;

private:
    template <class Fn>
    void ForEachSystem(bool withChildren, Fn fn);
    void Restart();
    void Advance(float dt);
    void CaptureFrame();
    void EmitAt(float spanStart, float spanEnd, float stepEnd);
    void Spawn(float age);
    void FinishIfDone();
    float RandomFloat();
    Vec3 ScaleFor(bool forShape) const;
    float SizeScale() const;

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool stopActionDone_ = false;
    bool started_ = false;
    // Emission frame of reference, captured once per Advance.
    Mat4 emitMatrix_{1.f};
    Quat emitRotation_{1, 0, 0, 0};
    Vec3 emitScale_{1, 1, 1};
    Vec3 gravity_{0, 0, 0};
};

}  // namespace engine
