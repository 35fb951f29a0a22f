#pragma once
// The value types of a particle system's settings, and one live particle.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A value picked at random between min and max for each particle (min == max: constant).
struct Range {
    float min = 0, max = 0;
    constexpr Range() = default;
    constexpr Range(float v) : min(v), max(v) {}
    constexpr Range(float a, float b) : min(a), max(b) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

// A colour picked between two (one random fraction for all channels).
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    ColorRange() = default;
    ColorRange(const Color& c) : min(c), max(c) {}
    ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
};

// Colour over a particle's life: colour keys and alpha keys at times 0..1,
// linearly interpolated, held flat before the first and after the last key.
struct Gradient {
    struct ColorKey {
        float time;
        Color color;
    };
    struct AlphaKey {
        float time;
        float alpha;
    };
    std::vector<ColorKey> colorKeys;  // empty: white
    std::vector<AlphaKey> alphaKeys;  // empty: opaque
    Color Evaluate(float t) const;
};

// A value over a particle's life: (time 0..1, value) keys, linear between them,
// held flat outside. No keys: 1.
struct Curve {
    std::vector<Vec2> keys;
    float Evaluate(float t) const;
};

// `count` particles at `time` seconds into each loop, repeated `cycles` times
// `interval` seconds apart.
struct Burst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShapeType { POINT, SPHERE, HEMISPHERE, CONE, BOX, CIRCLE };

// Where particles start and which way they go, in the system's local space:
// POINT at the origin along +z; SPHERE / HEMISPHERE (+z half) outwards; CONE from
// a disc of `radius` in the x-y plane, spreading up to `angle` from +z; BOX inside
// `boxSize`, along +z; CIRCLE on the x-z disc, outwards.
struct ShapeModule {
    bool enabled = true;
    ParticleShapeType shape = ParticleShapeType::CONE;
    float radius = 1.f;
    float radiusThickness = 1.f;  // 1: anywhere inside; 0: on the surface only
    float angle = 25.f;           // cone opening, degrees
    Vec3 boxSize{1, 1, 1};
    Vec3 position{0, 0, 0};          // offset of the shape
    Vec3 rotation{0, 0, 0};          // Euler degrees
    float randomizeDirection = 0.f;  // 0: the shape's direction; 1: any direction
};

enum class SheetMode { WHOLE_SHEET, SINGLE_ROW };

// A texture cut into tilesX x tilesY frames, played over each particle's life
// `cycleCount` times. Frame 0 is the top left tile; frames run along rows.
struct TextureSheetAnimation {
    bool enabled = false;
    int tilesX = 1, tilesY = 1;
    SheetMode mode = SheetMode::WHOLE_SHEET;
    int rowIndex = 0;        // SINGLE_ROW: which row
    bool randomRow = false;  // SINGLE_ROW: a row per particle instead
    float cycleCount = 1.f;

    int frameCount() const { return tilesX > 0 && tilesY > 0 ? tilesX * tilesY : 1; }
    // The frame at `normalizedAge` (0 at birth, 1 at death) for a particle whose
    // row (SINGLE_ROW) is `row`.
    int FrameIndex(float normalizedAge, int row) const;
    // The frame's rectangle: uMin, vMin, uMax, vMax (v = 0 is the image's top).
    Vec4 FrameRect(int frame) const;
};

// One live particle. Positions and velocities are in the system's simulation
// space: world space, or the system's local space without its scale.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float startLifetime = 1.f;
    float remainingLifetime = 1.f;
    float startSize = 1.f;
    Color startColor = Color::White();
    float rotation = 0.f;         // degrees, clockwise as seen by the camera
    float angularVelocity = 0.f;  // degrees per second
    uint32_t randomSeed = 0;

    // 0 at birth, 1 at the end of its life.
    float normalizedAge() const {
        return startLifetime > 0 ? math::Clamp01(1.f - remainingLifetime / startLifetime) : 1.f;
    }
};

}  // namespace engine

#include "engine/render/ParticleCodecs.h"
