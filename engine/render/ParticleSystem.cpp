/*
 * Simulates particles on the CPU and works out how each one looks when it is read. LateUpdate or
 * Simulate hands a time step to Advance, which captures the object's frame, ages and moves the
 * living, emits new particles through EmitAt and Spawn, and lastly checks whether the system has
 * finished. Spawn reads the captured frame and gravity, so CaptureFrame has to run before it.
 * Particles keep their start values; current colour, size and sheet frame are derived from age on
 * request and never written back.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/time/Engine.h"

namespace engine {

template <>
struct EnumNames<SimulationSpace> {
    static constexpr const char* names[] = {"LOCAL", "WORLD"};
};
template <>
struct EnumNames<ScalingMode> {
    static constexpr const char* names[] = {"HIERARCHY", "LOCAL", "SHAPE"};
};
template <>
struct EnumNames<StopAction> {
    static constexpr const char* names[] = {"NONE", "DISABLE", "DESTROY", "CALLBACK"};
};

// Only settings are registered; onStopped and the running state (particles, clocks, flags) are
// left out.
ENGINE_REGISTER_COMPONENT(ParticleSystem, r) {
    r.Field("duration", &ParticleSystem::duration);
    r.Field("looping", &ParticleSystem::looping);
    r.Field("startDelay", &ParticleSystem::startDelay);
    r.Field("startLifetime", &ParticleSystem::startLifetime);
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("startSize", &ParticleSystem::startSize);
    r.Field("startRotation", &ParticleSystem::startRotation);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("scalingMode", &ParticleSystem::scalingMode);
    r.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    r.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("stopAction", &ParticleSystem::stopAction);
    r.Field("autoRandomSeed", &ParticleSystem::autoRandomSeed);
    r.Field("randomSeed", &ParticleSystem::randomSeed);
    r.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    r.Field("rateOverTime", &ParticleSystem::rateOverTime);
    r.Field("bursts", &ParticleSystem::bursts);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
    r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.Field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled);
    r.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
    r.Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation);
}

namespace {
// Shortest loop accepted: a zero duration would emit bursts forever in one step.
constexpr float MIN_DURATION = 0.05f;

Vec3 Abs(const Vec3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
// Averages magnitudes, so mirroring does not shrink the result: (2, -1, 3) gives 2.
float Mean(const Vec3& v) {
    return (std::abs(v.x) + std::abs(v.y) + std::abs(v.z)) / 3.f;
}
}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Runs fn on this system first, then on those found below it; the comparison with this keeps it
// from being handled twice.
template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) return;
    std::vector<ParticleSystem*> all;
    gameObject().GetComponentsInChildren<ParticleSystem>(all);
    for (ParticleSystem* p : all)
        if (p != this) fn(*p);
}

float ParticleSystem::RandomFloat() {
    // splitmix64: each system has its own stream, so systems never disturb each other.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A float holds 24-bit integers exactly, so the largest result is 16777215/16777216 and cannot
    // round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);  // [0, 1)
}

// Resets particles, clocks and the generator but leaves the playing, emitting and paused flags to
// the caller.
void ParticleSystem::Restart() {
    particles_.clear();
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    time_ = 0;
    delayLeft_ = std::max(startDelay, 0.f);
    emitCarry_ = 0;
    stopActionDone_ = false;
    uint64_t seed = autoRandomSeed ? Random::Next() : randomSeed;
    rng_ = seed * 0x2545F4914F6CDD1Dull + 1;
    started_ = true;
}

void ParticleSystem::Awake() {
    // Children are left out because each system's own Awake consults its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // A system that is still playing, even if paused, keeps its particles and clock and only
        // has its flags set. One that is not playing begins its loop again, start delay included.
        if (!s.playing_) {
            if (s.particles_.empty() || !s.started_) {
                s.Restart();
            } else {
                s.time_ = 0;
                s.delayLeft_ = std::max(s.startDelay, 0.f);
                s.emitCarry_ = 0;
                s.stopActionDone_ = false;
            }
        }
        s.playing_ = s.emitting_ = true;
        s.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem& s) {
        s.emitting_ = false;
        // Unpausing lets the remaining particles age and die in LateUpdate; otherwise the system
        // could never finish.
        s.paused_ = false;
        if (clear) s.particles_.clear();
        // With no particles left, for instance after clear, the stop action runs within this call;
        // otherwise Advance triggers it when the last one dies.
        s.FinishIfDone();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEachSystem(withChildren, [t, restart](ParticleSystem& s) {
        if (restart || !s.started_) {
            s.Restart();
            s.playing_ = s.emitting_ = true;
        }
        // Only LateUpdate looks at this flag, so the direct Advance below still runs. Its step is
        // also multiplied by simulationSpeed.
        s.paused_ = true;
        s.Advance(t);
    });
}

void ParticleSystem::Emit(int count) {
    if (!started_) Restart();
    // Spawn needs the object's present frame, and the one from the last Advance may be stale or
    // never captured.
    CaptureFrame();
    for (int i = 0; i < count; ++i) Spawn(0.f);
    // Lets LateUpdate age the new particles without switching regular emission on. The
    // maxParticles limit still applies, so nothing may have been spawned.
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::LateUpdate() {
    if (!playing_ || paused_) return;
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Answers for two uses: the scale of birth positions (forShape) or the scale in the drawing
// matrix. In LOCAL space with HIERARCHY and a world scale of 2, the matrix gets 2 and the shape 1,
// so positions are not scaled twice.
Vec3 ParticleSystem::ScaleFor(bool forShape) const {
    const Transform& t = transform();
    Vec3 lossy = Abs(t.lossyScale()), local = Abs(t.localScale());
    if (simulationSpace == SimulationSpace::LOCAL) {
        // Local particles are drawn through the scale already (SimulationToWorld),
        // except in SHAPE mode, where only the shape is scaled.
        if (!forShape)
            return scalingMode == ScalingMode::HIERARCHY ? lossy
                   : scalingMode == ScalingMode::LOCAL   ? local
                                                         : Vec3(1);
        return scalingMode == ScalingMode::SHAPE ? lossy : Vec3(1);
    }
    // World-space particles are drawn through the identity, so scale has to be applied to the
    // birth position instead.
    return scalingMode == ScalingMode::LOCAL ? local : lossy;
}

// A particle has a single size, so a non-uniform scale is reduced to its mean.
float ParticleSystem::SizeScale() const {
    switch (scalingMode) {
        case ScalingMode::HIERARCHY:
            return Mean(transform().lossyScale());
        case ScalingMode::LOCAL:
            return Mean(transform().localScale());
        case ScalingMode::SHAPE:
            return 1.f;
    }
    return 1.f;
}

Mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == SimulationSpace::WORLD) return Mat4(1.f);
    const Transform& t = transform();
    return math::TRS(t.position(), t.rotation(), ScaleFor(false));
}

void ParticleSystem::CaptureFrame() {
    Transform& t = transform();
    emitRotation_ = t.rotation();
    // Built without scale, because Spawn multiplies positions by emitScale_ first.
    emitMatrix_ = math::TRS(t.position(), emitRotation_, Vec3(1));
    emitScale_ = ScaleFor(true);
    // Gravity in simulation space (local particles are drawn through rotation and scale).
    gravity_ = Vec3(0, -GRAVITY * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::LOCAL) {
        // Dividing by the drawing scale cancels it later: at scale 2, a pull of 9.81 is stored as
        // 4.905 and looks like 9.81 again. An axis scaled to almost nothing gets no gravity, which
        // avoids dividing by zero.
        Vec3 s = ScaleFor(false);
        Vec3 g = glm::inverse(emitRotation_) * gravity_;
        gravity_ = {s.x > 1e-6f ? g.x / s.x : 0.f, s.y > 1e-6f ? g.y / s.y : 0.f,
                    s.z > 1e-6f ? g.z / s.z : 0.f};
    }
}

void ParticleSystem::Advance(float dt) {
    dt *= simulationSpeed;
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    CaptureFrame();
    const Vec3 g = gravity_;

    // Age and move the living. Constant acceleration, so one exact step of any length.
    size_t kept = 0;
    // Survivors are compacted in place; kept never passes i, so no unread particle is overwritten,
    // and their order is preserved.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        // Position has to use the velocity from before the step. From rest with g = -10 and dt =
        // 1, it moves by -5 and the velocity then becomes -10.
        p.position += p.velocity * dt + 0.5f * g * dt * dt;
        p.velocity += g * dt;
        p.rotation += p.angularVelocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_) {
        float stepStart = 0;
        if (delayLeft_ > 0) {
            // The delay uses up only its share of the step: with 0.2 s left and a 0.5 s step,
            // emission covers the last 0.3 s.
            stepStart = std::min(dt, delayLeft_);
            delayLeft_ -= stepStart;
        }
        float loop = std::max(duration, MIN_DURATION);
        // Cuts the step at loop ends. With a loop of 1 s, time_ at 0.9 and a step of 0.3, the
        // stretches are 0.1 and 0.2, and time_ ends at 0.2.
        while (stepStart < dt && emitting_) {
            float seg = std::min(dt - stepStart, loop - time_);
            // Has to come before time_ advances, since EmitAt takes time_ as the start of the
            // stretch.
            EmitAt(stepStart, stepStart + seg, dt);
            time_ += seg;
            stepStart += seg;
            // The tolerance catches sums that rounding leaves just short of the loop's end.
            if (time_ >= loop - 1e-6f) {
                if (looping) {
                    time_ = 0;
                } else {
                    time_ = loop;
                    emitting_ = false;
                }
            }
        }
    }
    FinishIfDone();
}

// Emission within one stretch of the current loop: [spanStart, spanEnd) of the
// step (seconds from its start), whose loop time begins at time_. Each particle
// is born at its exact moment and aged to the step's end.
void ParticleSystem::EmitAt(float spanStart, float spanEnd, float stepEnd) {
    if (!emissionEnabled) return;
    float seg = spanEnd - spanStart;
    float rate = std::max(rateOverTime, 0.f);
    if (rate > 0) {
        // The fraction of a particle owed carries over between stretches. At rate 10 with carry
        // 0.5 and 0.17 s, the sum is 2.2: two are born, at 0.05 s and 0.15 s, and 0.2 stays owed.
        float carry = emitCarry_;
        emitCarry_ += rate * seg;
        int n = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(n);
        for (int k = 1; k <= n; ++k) {
            float born = spanStart + (static_cast<float>(k) - carry) / rate;
            Spawn(std::max(stepEnd - born, 0.f));
        }
    }
    for (const Burst& b : bursts) {
        for (int c = 0; c < std::max(b.cycles, 1); ++c) {
            float at = b.time + static_cast<float>(c) * std::max(b.interval, 0.f);
            // The half-open range keeps a burst on the border of two stretches from firing in
            // both. With a loop of 1 s, a burst at 0.5 with three cycles 0.25 apart fires at 0.5
            // and 0.75, but not at 1.0.
            if (at < time_ || at >= time_ + seg) continue;
            float born = spanStart + (at - time_);
            for (int i = 0; i < b.count; ++i) Spawn(std::max(stepEnd - born, 0.f));
        }
    }
}

// Creates one particle that is already age seconds old, so those born mid-step are spread along
// their paths rather than bunched at the emitter.
void ParticleSystem::Spawn(float age) {
    // At the limit the newcomer is dropped before any random draw; living particles are never
    // displaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // The draws always come in this order, so a seed fixes every particle.
    p.startLifetime = std::max(startLifetime.Lerp(RandomFloat()), 1e-4f);
    float speed = startSpeed.Lerp(RandomFloat());
    p.startSize = startSize.Lerp(RandomFloat());
    p.rotation = startRotation.Lerp(RandomFloat());
    p.startColor = Lerp(startColor.min, startColor.max, RandomFloat());
    p.angularVelocity = rotationOverLifetime.Lerp(RandomFloat());
    p.randomSeed = static_cast<uint32_t>(RandomFloat() * 16777216.f);

    Vec3 pos(0), dir(0, 0, 1);
    // Thickness 0 places particles on the outer edge only, 1 fills the whole shape.
    float th = math::Clamp01(shape.radiusThickness);
    auto unitVector = [this] {
        // Uniform height plus uniform angle gives directions spread evenly over the sphere,
        // without crowding at the poles.
        float z = 2.f * RandomFloat() - 1.f, a = 2.f * math::PI * RandomFloat();
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    ParticleShapeType type = shape.enabled ? shape.shape : ParticleShapeType::POINT;
    switch (type) {
        case ParticleShapeType::POINT:
            break;
        case ParticleShapeType::SPHERE:
        case ParticleShapeType::HEMISPHERE: {
            dir = unitVector();
            if (type == ParticleShapeType::HEMISPHERE) dir.z = std::abs(dir.z);
            // Volume grows with the cube of the radius, so the cube root keeps the filling even: a
            // draw of 0.125 lands at half the radius.
            float r = shape.radius * math::Lerp(1.f, std::cbrt(RandomFloat()), th);
            pos = dir * r;
            break;
        }
        case ParticleShapeType::CONE: {
            float a = 2.f * math::PI * RandomFloat();
            // The square root does the same for a disc's area. The resulting point sets both
            // position and tilt, so centre particles fly straight and rim particles lean by the
            // full angle.
            float f = std::sqrt(math::Lerp(1.f, RandomFloat(), th));
            Vec2 q(std::cos(a) * f, std::sin(a) * f);
            pos = Vec3(q * shape.radius, 0);
            float spread = std::tan(glm::clamp(shape.angle, 0.f, 89.f) * math::DEG2RAD);
            dir = glm::normalize(Vec3(q * spread, 1));
            break;
        }
        case ParticleShapeType::BOX:
            pos = Vec3(RandomFloat() - 0.5f, RandomFloat() - 0.5f, RandomFloat() - 0.5f) * shape.boxSize;
            break;
        case ParticleShapeType::CIRCLE: {
            float a = 2.f * math::PI * RandomFloat();
            float r = shape.radius * std::sqrt(math::Lerp(1.f, RandomFloat(), th));
            dir = {std::cos(a), 0, std::sin(a)};
            pos = dir * r;
            break;
        }
    }
    // Two opposite unit vectors can mix to zero, which cannot be normalized; the tiny offset added
    // to the mix guards against that.
    if (shape.randomizeDirection > 0)
        dir = glm::normalize(glm::mix(dir, unitVector(), math::Clamp01(shape.randomizeDirection)) +
                             Vec3(1e-6f));
    if (type != ParticleShapeType::POINT) {
        Quat sr = math::Euler(shape.rotation);
        pos = sr * pos + shape.position;
        dir = sr * dir;
    }
    // Only the position is scaled; the direction stays as it is, so scale does not change the
    // starting velocity here.
    pos *= emitScale_;
    if (simulationSpace == SimulationSpace::WORLD) {
        pos = Vec3(emitMatrix_ * Vec4(pos, 1.f));
        dir = emitRotation_ * dir;
    }
    p.position = pos;
    p.velocity = dir * speed;
    p.remainingLifetime = p.startLifetime;
    if (age > 0) {
        // A long step can outlast a whole lifetime. Leaving after the draws keeps the random
        // sequence the same for later particles.
        if (age >= p.startLifetime) return;
        p.position += p.velocity * age + 0.5f * gravity_ * age * age;
        p.velocity += gravity_ * age;
        p.rotation += p.angularVelocity * age;
        p.remainingLifetime -= age;
    }
    particles_.push_back(p);
}

void ParticleSystem::FinishIfDone() {
    if (emitting_ || !particles_.empty() || !playing_) return;
    // Cleared before the action runs, so a callback that calls Play finds a stopped system and
    // restarts it.
    playing_ = false;
    // The action runs once per start: particles from Emit on a finished system set playing_ again
    // but do not rearm it.
    if (stopActionDone_) return;
    stopActionDone_ = true;
    switch (stopAction) {
        case StopAction::NONE:
            break;
        case StopAction::DISABLE:
            gameObject().SetActive(false);
            break;
        case StopAction::DESTROY:
            engine::Destroy(&gameObject());
            break;
        case StopAction::CALLBACK:
            if (onStopped) onStopped();
            break;
    }
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    int n = std::min(capacity, particleCount());
    // Also covers a zero or negative capacity.
    if (n <= 0 || !out) return 0;
    std::copy_n(particles_.begin(), n, out);
    return n;
}

Color ParticleSystem::GetCurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetimeEnabled) {
        Color k = colorOverLifetime.Evaluate(p.normalizedAge());
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    return c;
}

float ParticleSystem::GetCurrentSize(const Particle& p) const {
    float s = p.startSize * SizeScale();
    if (sizeOverLifetimeEnabled) s *= sizeOverLifetime.Evaluate(p.normalizedAge());
    return s;
}

Vec4 ParticleSystem::GetFrameRect(const Particle& p) const {
    const TextureSheetAnimation& a = textureSheetAnimation;
    if (!a.enabled) return {0, 0, 1, 1};
    // The row comes from the particle's stored seed, so it stays the same for life: seed 10 with 4
    // rows gives row 2.
    int row = a.randomRow ? static_cast<int>(p.randomSeed % static_cast<uint32_t>(std::max(a.tilesY, 1)))
                          : a.rowIndex;
    return a.FrameRect(a.FrameIndex(p.normalizedAge(), row));
}

}  // namespace engine
