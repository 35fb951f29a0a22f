/*
 * Turns linear progress into eased progress with one closed formula per curve. Evaluate settles
 * the two ends itself and sends the rest to a formula, with the power and bounce families sharing
 * the small helpers above it. Nothing here keeps state, so a result depends on the arguments
 * alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979323846f;
// Overshoot of the Back family: about 10% past the target.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// The halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Four parabolas with the same curvature, each shifted to its own lowest point. As n equals d * d,
// the pieces all meet at exactly 1, the moments of impact. For t = 0.5 the second piece applies: t
// becomes about -0.045, and the result is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    // Fixed ends matter because some formulas miss them: IN_EXPO would give 2^-10, about 0.001, at
    // 0, and OUT_EXPO about 0.999 at 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:
            return 1 - std::cos(t * PI / 2);
        case Ease::OUT_SINE:
            return std::sin(t * PI / 2);
        case Ease::IN_OUT_SINE:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::IN_QUAD:
            return InPow(t, 2);
        case Ease::OUT_QUAD:
            return OutPow(t, 2);
        case Ease::IN_OUT_QUAD:
            return InOutPow(t, 2);
        case Ease::IN_CUBIC:
            return InPow(t, 3);
        case Ease::OUT_CUBIC:
            return OutPow(t, 3);
        case Ease::IN_OUT_CUBIC:
            return InOutPow(t, 3);
        case Ease::IN_QUART:
            return InPow(t, 4);
        case Ease::OUT_QUART:
            return OutPow(t, 4);
        case Ease::IN_OUT_QUART:
            return InOutPow(t, 4);
        case Ease::IN_QUINT:
            return InPow(t, 5);
        case Ease::OUT_QUINT:
            return OutPow(t, 5);
        case Ease::IN_OUT_QUINT:
            return InOutPow(t, 5);
        case Ease::IN_EXPO:
            return std::exp2(10 * t - 10);
        case Ease::OUT_EXPO:
            return 1 - std::exp2(-10 * t);
        case Ease::IN_OUT_EXPO:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::IN_CIRC:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OUT_CIRC:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::IN_OUT_CIRC:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::IN_BACK:
            return (BACK + 1) * t * t * t - BACK * t * t;
        case Ease::OUT_BACK: {
            float u = t - 1;
            // With u running from -1 to 0 the square term outweighs the cube near the end, which
            // makes the overshoot: t = 0.5 already gives about 1.088.
            return 1 + (BACK + 1) * u * u * u + BACK * u * u;
        }
        case Ease::IN_OUT_BACK:
            return t < 0.5f
                       ? (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                       : ((2 * t - 2) * (2 * t - 2) * ((BACK_IN_OUT + 1) * (t * 2 - 2) + BACK_IN_OUT) + 2) /
                             2;
        case Ease::IN_ELASTIC:
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
        case Ease::OUT_ELASTIC:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
        case Ease::IN_OUT_ELASTIC: {
            constexpr float c = 2 * PI / 4.5f;
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::IN_BOUNCE:
            // OUT_BOUNCE turned round in both time and value: t = 0.5 gives 1 - 0.7656 = 0.2344.
            return 1 - OutBounce(1 - t);
        case Ease::OUT_BOUNCE:
            return OutBounce(t);
        case Ease::IN_OUT_BOUNCE:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

const char* EaseName(Ease ease) {
    // Checked as an int so that a value cast from outside the enumeration cannot index past the
    // name table.
    int i = static_cast<int>(ease);
    return i >= 0 && i < EASE_COUNT ? EnumNames<Ease>::names[i] : "?";
}

}  // namespace engine
