/*
 * Implements the engine's rotation, angle, stepping and colour helpers as pure functions with no
 * shared state. Rotations are built from AngleAxis and taken apart by ToEuler, which relies on the
 * exact multiplication order in Euler, so the two must change together. Degrees are used at the
 * interface and radians only inside. Inputs to acos and asin are clamped, because rounding just
 * past 1 would give NaN.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// Without alpha, 0xFF8000 gives r = 1, g = 128/255, b = 0 and a = 1.
Color Color::Hex(unsigned v, bool hasAlpha) {
    if (hasAlpha)
        return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f,
                (v & 255) / 255.f};
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, 1.f};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

// The axis may have any length except zero, which cannot be normalised.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, UP) * AngleAxis(d.x, RIGHT) * AngleAxis(d.z, FORWARD);
}

// -90 becomes 270; values within 1e-4 of 360 snap to 0, so rounding noise does not read as a full
// turn.
static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

Vec3 ToEuler(const Quat& qIn) {
    // R = Ry * Rx * Rz. Row/col picks follow from that product.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // In Ry * Rx * Rz this element is -sin(x).
    float sx = -m[2][1];              // element (row 1, col 2)
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    float len = glm::length(forwardIn);
    // No usable direction gives the identity rotation.
    if (len < 1e-6f || !IsFinite(forwardIn)) return Quat(1, 0, 0, 0);
    Vec3 f = forwardIn / len;
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? FORWARD : RIGHT, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

// q and -q are the same rotation; flipping b when the dot is negative takes the shorter arc.
Quat Slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

// The dot is the cosine of half the angle, hence the doubling; abs treats q and -q alike.
float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * RAD2DEG;
}

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.f;
    float c = std::clamp(glm::dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * RAD2DEG;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    Vec3 c = glm::cross(from, to);
    float sign = glm::dot(axis, c) < 0 ? -1.f : 1.f;
    return unsignedAngle * sign;
}

float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

// With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

// From 350 to 10 gives 20; from 10 to 350, 340 becomes -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Returning the target itself avoids overshoot and a division by zero.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // applies first.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.f);
    return m;
}

}  // namespace math
}  // namespace engine
