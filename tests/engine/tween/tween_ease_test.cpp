// Each ease family at a few points, against values worked out by hand from the
// family's formula.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// One sample of a curve: the ease, the input and the value expected there.
struct Point {
    Ease ease;
    float t, expected;
};

const float H = std::sqrt(0.5f);      // sin 45
const float R3 = std::sqrt(0.75f);    // sin 60
const float BACK_HALF = 0.0876975f;   // (c + 1) / 8 - c / 4 with c = 1.70158, negated
const float BACK_IO_Q = -0.0996818f;  // in-out back at 1/4, c = 1.70158 * 1.525

// Many in-out rows follow from the plain in curve: the first half is in(2t) / 2 and the second
// mirrors it. IN_OUT_QUAD at 0.25 is 0.25 / 2 = 0.125, and at 0.75 it is 1 - 0.125. Back and
// elastic use other constants in their in-out form, so their rows can't be derived this way.
// IN_BOUNCE at 0.5 is 1 - 0.765625.
const Point POINTS[] = {
    {Ease::LINEAR, 0.3f, 0.3f},
    {Ease::IN_SINE, 0.5f, 1 - H},
    {Ease::OUT_SINE, 0.5f, H},
    {Ease::IN_OUT_SINE, 0.25f, (1 - H) / 2},
    {Ease::IN_QUAD, 0.5f, 0.25f},
    {Ease::OUT_QUAD, 0.5f, 0.75f},
    {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
    {Ease::IN_OUT_QUAD, 0.75f, 0.875f},
    {Ease::IN_CUBIC, 0.5f, 0.125f},
    {Ease::OUT_CUBIC, 0.5f, 0.875f},
    {Ease::IN_OUT_CUBIC, 0.25f, 0.0625f},
    {Ease::IN_QUART, 0.5f, 0.0625f},
    {Ease::OUT_QUART, 0.5f, 0.9375f},
    {Ease::IN_OUT_QUART, 0.25f, 0.03125f},
    {Ease::IN_QUINT, 0.5f, 0.03125f},
    {Ease::OUT_QUINT, 0.5f, 0.96875f},
    {Ease::IN_OUT_QUINT, 0.75f, 1 - 0.015625f},
    {Ease::IN_EXPO, 0.5f, 0.03125f},
    {Ease::OUT_EXPO, 0.5f, 0.96875f},
    {Ease::IN_OUT_EXPO, 0.25f, 0.015625f},
    {Ease::IN_CIRC, 0.5f, 1 - R3},
    {Ease::OUT_CIRC, 0.5f, R3},
    {Ease::IN_OUT_CIRC, 0.25f, (1 - R3) / 2},
    {Ease::IN_BACK, 0.5f, -BACK_HALF},
    {Ease::OUT_BACK, 0.5f, 1 + BACK_HALF},
    {Ease::IN_OUT_BACK, 0.25f, BACK_IO_Q},
    {Ease::IN_ELASTIC, 0.5f, -0.015625f},  // -2^-5 sin(-5.75 * 2pi/3), the sine being 1/2
    {Ease::OUT_ELASTIC, 0.5f, 1.015625f},  // 2^-5 sin(4.25 * 2pi/3) + 1
    {Ease::IN_OUT_ELASTIC, 0.25f, 0.0119694f},
    {Ease::OUT_BOUNCE, 0.2f, 0.3025f},     // first arc: 7.5625 t^2
    {Ease::OUT_BOUNCE, 0.5f, 0.765625f},   // second arc
    {Ease::OUT_BOUNCE, 0.9f, 0.988125f},   // third arc
    {Ease::OUT_BOUNCE, 0.95f, 0.984531f},  // last arc
    {Ease::IN_BOUNCE, 0.5f, 0.234375f},
    {Ease::IN_OUT_BOUNCE, 0.25f, 0.1171875f},
};

// The tolerance leaves room for float rounding and for the constants above that are written to a
// few digits.
TEST(Ease, FamiliesMatchTheirFormulas) {
    for (const Point& p : POINTS)
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 2e-5) << EaseName(p.ease) << " at " << p.t;
}

// The ends are compared exactly, because a bare formula may miss them: 2^(10t - 10) at 0 is about
// 0.001, not 0. Inputs outside 0 to 1 are clamped, and NaN counts as 0. The cast relies on the
// enum running without gaps from 0 to EASE_COUNT - 1.
TEST(Ease, EveryCurveRunsFromZeroToOneAndInOutIsHalfWayAtTheMiddle) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -3), 0) << EaseName(e);
        EXPECT_EQ(Evaluate(e, NAN), 0) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 7), 1) << EaseName(e);
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (std::string(EaseName(e)).rfind("IN_OUT_", 0) == 0) {
            EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5) << EaseName(e);
        }
    }
}

}  // namespace
