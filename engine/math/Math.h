#pragma once
// The engine's math, on glm. Conventions, fixed once and tested:
// - left-handed world: x right, y up, z forward;
// - yaw 0 faces +z, yaw 90 faces +x;
// - Euler angles are degrees, applied z first, then x, then y (q = qy * qx * qz),
//   so (65, 0, 0) looks down 65 degrees towards +z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA when `hasAlpha`.
    static Color Hex(unsigned value, bool hasAlpha = false);
    bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);

namespace math {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.f;
inline constexpr float RAD2DEG = 180.f / PI;

inline constexpr Vec3 FORWARD{0, 0, 1};
inline constexpr Vec3 UP{0, 1, 0};
inline constexpr Vec3 RIGHT{1, 0, 0};

// Quaternion from Euler degrees, z then x then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler degrees (x, y, z) of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);
// Shortest-way spherical interpolation, t unclamped to [0,1] by the caller.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Angle in degrees between two vectors, 0 to 180.
float Angle(const Vec3& a, const Vec3& b);
// Signed angle from `from` to `to` around `axis`, in (-180, 180].
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Smallest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Translation * rotation * scale.
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
}  // namespace math

}  // namespace engine
