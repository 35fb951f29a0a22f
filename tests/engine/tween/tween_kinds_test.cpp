// Every kind of tween at its start, half way and at its end (linear ease, 1 s).
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/ColorAccessors.h"

using namespace engine;
using tweentest::ExpectNear;

namespace {

// A component with a colour of its own, so that the registered accessor is tested apart from the
// engine's own components.
class Tinted : public Component {
public:
    Color color{0.2f, 0.4f, 0.6f, 1.f};
};
// Registers a getter and a setter by component type. Fade on a Tinted goes through this pair, as
// it is given no accessors itself.
ENGINE_REGISTER_COLOR(
    Tinted, [](Tinted& t) { return t.color; }, [](Tinted& t, const Color& c) { t.color = c; });

// Has no registered accessor, which makes it the case that Fade must refuse.
class Plain : public Component {};

// A row pairs a way to start a tween with a way to read its effect, so one test body can serve
// values as different as positions, scales and directions.
struct KindCase {
    std::string name;
    // Starts the tween on `t` (a child of a parent at (10, 0, 0) turned 90 degrees
    // about y, so world and local values differ).
    std::function<Tween(Transform& t)> start;
    // Reads the value in the space the tween works in: world position for Move, local position for
    // LocalMove.
    std::function<Vec3(Transform& t)> read;
    Vec3 atStart, atHalf, atEnd;
};

void PrintTo(const KindCase& k, std::ostream* os) {
    *os << k.name;
}

// Turns are compared by the direction they give, which avoids the several Euler triples that can
// describe one rotation.
Vec3 Forward(Transform& t) {
    return t.forward();
}

// Both sine and cosine of 45 degrees: the components of a direction half way through a quarter
// turn.
const float S45 = std::sqrt(0.5f);

// The parent's 90 degree turn makes an untouched child face (1, 0, 0), which is the start of each
// turning case. LocalRotate to 90 adds to the parent's 90 and so ends facing (0, 0, -1), whereas
// Rotate to 0 works in world space and ends facing (0, 0, 1).
std::vector<KindCase> Cases() {
    return {
        {"Move",
         [](Transform& t) {
             return Tween::Move(t, {12, 2, 0}, 1);
         },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {11, 1, 0},
         {12, 2, 0}},
        {"LocalMove",
         [](Transform& t) {
             return Tween::LocalMove(t, {2, 2, 0}, 1);
         },
         [](Transform& t) { return t.localPosition(); },
         {0, 0, 0},
         {1, 1, 0},
         {2, 2, 0}},
        {"MoveY",
         [](Transform& t) { return Tween::MoveY(t, 4, 1); },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {10, 2, 0},
         {10, 4, 0}},
        {"LookAt",
         [](Transform& t) {
             // The object stands at (10, 0, 0), so the point lies straight along -z and the turn
             // is 90 degrees from +x.
             return Tween::LookAt(t, {10, 0, -5}, 1);
         },
         Forward,
         {1, 0, 0},
         {S45, 0, -S45},
         {0, 0, -1}},
        {"Rotate",
         [](Transform& t) { return Tween::Rotate(t, Vec3(0, 0, 0), 1); },
         Forward,
         {1, 0, 0},
         {S45, 0, S45},
         {0, 0, 1}},
        {"LocalRotate",
         [](Transform& t) { return Tween::LocalRotate(t, Vec3(0, 90, 0), 1); },
         Forward,
         {1, 0, 0},
         {S45, 0, -S45},
         {0, 0, -1}},
        {"BlendableLocalRotateBy",
         [](Transform& t) {
             // The local -90 cancels the parent's 90, which leaves the child facing world +z.
             return Tween::BlendableLocalRotateBy(t, {0, -90, 0}, 1);
         },
         Forward,
         {1, 0, 0},
         {S45, 0, S45},
         {0, 0, 1}},
        {"Scale",
         [](Transform& t) { return Tween::Scale(t, 3.f, 1); },
         [](Transform& t) { return t.localScale(); },
         {1, 1, 1},
         {2, 2, 2},
         {3, 3, 3}},
        // Two swings: at a quarter of the way the first is at its crest under a
        // decay of 3/4; half way it crosses the start value; the end is the start.
        {"PunchScale",
         [](Transform& t) {
             return Tween::PunchScale(t, {0.4f, 0.4f, 0.4f}, 1, 2, 0.5f);
         },
         [](Transform& t) { return t.localScale(); },
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1}},
        {"BlendableMoveBy",
         [](Transform& t) {
             // The offset is in world space: it moves the child along world z, although the parent
             // is turned.
             return Tween::BlendableMoveBy(t, {0, 0, 4}, 1);
         },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {10, 0, 2},
         {10, 0, 4}},
    };
}

class TweenKinds : public tweentest::TweenTest, public ::testing::WithParamInterface<KindCase> {};

// The first reading comes before any frame and shows that starting a tween does not move the
// target. The handle must be alive at half way and dead in the very frame that reaches the end.
TEST_P(TweenKinds, StartHalfEnd) {
    const KindCase& k = GetParam();
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(math::Euler(0, 90, 0));
    Transform& t = Make("t", &parent);
    Tween tw = k.start(t).SetEase(Ease::LINEAR);
    ExpectNear(k.read(t), k.atStart);
    Quarter(2);
    ExpectNear(k.read(t), k.atHalf);
    EXPECT_TRUE(tw.IsActive());
    Quarter(2);
    ExpectNear(k.read(t), k.atEnd);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

// The row's name becomes part of the test name, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(All, TweenKinds, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

using Tweens = tweentest::TweenTest;

// The swing is scaled by the time left, and swings below the start value also by the elasticity.
// At 0.25 that gives 1 + 0.4 * 0.75 = 1.3, and at 0.75 it gives 1 - 0.4 * 0.25 * 0.5 = 0.95. The
// end is compared exactly, so no remainder of the wave may stay behind.
TEST_F(Tweens, PunchSwingsOutBackUnderAndSettles) {
    Transform& t = Make();
    Tween::PunchScale(t, {0.4f, 0.4f, 0.4f}, 1, 2, 0.5f).SetEase(Ease::LINEAR);
    Quarter();
    ExpectNear(t.localScale(), Vec3(1 + 0.4f * 0.75f));  // crest of the first swing
    Quarter(2);
    ExpectNear(t.localScale(), Vec3(1 - 0.4f * 0.25f * 0.5f));  // trough, halved by the elasticity
    Quarter();
    EXPECT_EQ(t.localScale(), Vec3(1));
}

// MoveY must take x and z from the object anew in each frame. If it kept those from its start, the
// 5 and 7 set after the first frame would be overwritten with 0.
TEST_F(Tweens, MoveYLeavesXAndZToOthers) {
    Transform& t = Make();
    Tween::MoveY(t, 2, 1).SetEase(Ease::LINEAR);
    Quarter();
    t.SetPosition({5, t.position().y, 7});
    Quarter(3);
    ExpectNear(t.position(), {5, 2, 7});
}

// When the tween is made the point is 3 behind the object; after the move to z = -6 it is 3 ahead.
// The first frame uses up the delay and fixes the direction, and the next four do the turn.
TEST_F(Tweens, LookAtAimsAtThePointAsItWasWhenStarting) {
    Transform& t = Make();
    Tween::LookAt(t, {0, 0, -3}, 1).SetDelay(0.25f).SetEase(Ease::LINEAR);
    t.SetPosition({0, 0, -6});  // moved before the start: now the point is ahead
    Quarter();
    Quarter(4);
    ExpectNear(t.forward(), {0, 0, 1});
}

// From 170 to -170, which is 190, is 20 degrees through 180 but 340 the other way, so the half-way
// angle tells the two apart.
TEST_F(Tweens, RotateTakesTheShortestWay) {
    Transform& t = Make();
    t.SetRotation(math::Euler(0, 170, 0));
    Tween::Rotate(t, Vec3(0, -170, 0), 1).SetEase(Ease::LINEAR);
    Quarter(2);
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-2);  // through 180, not through 0
}

// Plain data outside any game object, reached by the tweens only through accessors.
struct Swatch {
    Color color{0.1f, 0.2f, 0.3f, 1.f};
    float value = 0;
    Vec2 anchored{0, 0};
};

// The lambdas refer to a local, so the tweens must be over before it goes out of scope; the four
// quarter frames finish all three.
TEST_F(Tweens, AccessorKindsStartHalfEnd) {
    Swatch s;
    Tween::Fade(
        TweenTarget(&s, nullptr), [&] { return s.color; }, [&](const Color& c) { s.color = c; }, 0, 1)
        .SetEase(Ease::LINEAR);
    Tween::To(
        TweenTarget(&s.value, nullptr), [&] { return s.value; }, [&](float v) { s.value = v; }, 10, 1)
        .SetEase(Ease::LINEAR);
    Tween::To(
        TweenTarget(&s.anchored, nullptr), [&] { return s.anchored; }, [&](Vec2 v) { s.anchored = v; },
        Vec2(4, -2), 1)
        .SetEase(Ease::LINEAR);
    EXPECT_EQ(s.color.a, 1);
    EXPECT_EQ(s.value, 0);
    Quarter(2);
    EXPECT_NEAR(s.color.a, 0.5f, 1e-5);
    EXPECT_NEAR(s.value, 5, 1e-5);
    EXPECT_NEAR(s.anchored.x, 2, 1e-5);
    EXPECT_NEAR(s.anchored.y, -1, 1e-5);
    // The fade has to read the current colour and replace only its alpha. Writing back the colour
    // from its start would bring red back to 0.1.
    s.color.r = 0.9f;  // someone else's change of the rgb survives the fade
    Quarter(2);
    EXPECT_EQ(s.color, Color(0.9f, 0.2f, 0.3f, 0.f));
    EXPECT_EQ(s.value, 10);
    EXPECT_EQ(s.anchored, Vec2(4, -2));
}

// Only the component is passed, so the colour is found through the registration above. Green stays
// at 0.4 while alpha falls to 0.5.
TEST_F(Tweens, FadeOfAComponentUsesItsRegisteredAccessor) {
    auto* go = GameObject::Create("sprite");
    auto* tinted = go->AddComponent<Tinted>();
    Tween::Fade(*tinted, 0, 1).SetEase(Ease::LINEAR);
    Quarter(2);
    EXPECT_NEAR(tinted->color.a, 0.5f, 1e-5);
    EXPECT_EQ(tinted->color.g, 0.4f);
    EXPECT_EQ(ColorAccessors::FirstColored(*go), tinted);

    auto* plain = go->AddComponent<Plain>();
    // Without an accessor there is nothing to read or write, so the handle is dead from the start
    // and one warning says why.
    EXPECT_FALSE(Tween::Fade(*plain, 0, 1).IsActive());
    EXPECT_EQ(log.Count(LogLevel::WARNING, "no colour accessor"), 1);
}

}  // namespace
