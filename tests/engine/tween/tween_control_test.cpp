// Options, callbacks, chains, loops, killing and bad input.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/object/Scene.h"
#include "engine/tween/TweenEngine.h"

using namespace engine;
using tweentest::ExpectNear;

namespace {

using Tweens = tweentest::TweenTest;

// Out-quad is 1 - (1 - t)^2, so two quarter frames into a 1 s move to 1 the height is 1 - 0.25 =
// 0.75. The engine has no tween engine until the first MoveY asks for one, hence the null check
// before any tween exists.
TEST_F(Tweens, FirstTweenInstallsTheEngineAndDefaultEaseIsOutQuad) {
    EXPECT_EQ(engine.tweens(), nullptr);
    Transform& t = Make();
    Tween::MoveY(t, 1, 1);
    ASSERT_NE(TweenEngine::Find(), nullptr);
    EXPECT_EQ(Tween::Count(), 1);
    EXPECT_EQ(Tween::DefaultEase(), Ease::OUT_QUAD);
    Quarter(2);
    EXPECT_NEAR(t.position().y, 0.75f, 1e-5);

    // The new default applies to tweens made from here on without SetEase. The second object is
    // therefore at 0.5 after the same half second that put the first one at 0.75.
    Tween::SetDefaultEase(Ease::LINEAR);
    Transform& u = Make("u");
    Tween::MoveY(u, 1, 1);
    Quarter(2);
    EXPECT_NEAR(u.position().y, 0.5f, 1e-5);
}

// The timeline is 0.5 s of delay and then 1 s of motion, six frames in all. The start value is
// read when the delay runs out, not when Move is called, so the path is from x = 2 to 4.
TEST_F(Tweens, DelayThenStartCallbackThenMotionFromWhereTheObjectIsThen) {
    Transform& t = Make();
    std::vector<std::string> trail;
    double startedAt = -1;
    Tween::Move(t, {4, 0, 0}, 1)
        .SetDelay(0.5f)
        .SetEase(Ease::LINEAR)
        .OnStart([&] {
            trail.push_back("start");
            startedAt = Time::time();
        })
        .OnComplete([&] { trail.push_back("complete"); });
    Quarter();
    t.SetPosition({2, 0, 0});  // during the delay: the tween starts from here
    Quarter();
    // The second frame uses up the delay exactly. It runs the start callback and samples the
    // position, but no motion time is left over, so the object still stands at 2.
    EXPECT_EQ(trail, std::vector<std::string>{"start"});
    EXPECT_DOUBLE_EQ(startedAt, 0.5);
    ExpectNear(t.position(), {2, 0, 0});
    // Half a second into the motion, half of the way from 2 to 4 gives x = 3.
    Quarter(2);
    ExpectNear(t.position(), {3, 0, 0});
    Quarter(2);
    EXPECT_EQ(trail, (std::vector<std::string>{"start", "complete"}));
}

// Each leg is created inside the completion of the one before, so the engine has to accept new
// tweens while it is walking through its own. The nested lambdas capture the test's locals by
// reference, which works because those locals outlive the last frame run here.
TEST_F(Tweens, AChainOfThreeStartedFromCompletions) {
    Transform& t = Make();
    std::vector<std::string> trail;
    Tween::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::LINEAR).OnComplete([&] {
        trail.push_back("a");
        Tween::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::LINEAR).OnComplete([&] {
            trail.push_back("b");
            Tween::Move(t, {0, 1, 0}, 0.5f).SetEase(Ease::LINEAR).OnComplete([&] { trail.push_back("c"); });
        });
    });
    Quarter(2);
    EXPECT_EQ(trail, std::vector<std::string>{"a"});
    ExpectNear(t.position(), {1, 0, 0});  // the next leg starts cleanly, in the next frame
    // The second leg was made during frame two but did not advance in it. Frame three gives it
    // 0.25 of its 0.5 s, so y is 0.5.
    Quarter();
    ExpectNear(t.position(), {1, 0.5f, 0});
    // Leg b ends in frame four and leg c in frame six; the seventh frame finds nothing left to
    // run.
    Quarter(4);
    EXPECT_EQ(trail, (std::vector<std::string>{"a", "b", "c"}));
    ExpectNear(t.position(), {0, 1, 0});
    EXPECT_EQ(Tween::Count(), 0);
}

// The first leg completes in frame two and starts the second, which has run 0.25 s of its 1 s when
// the kill comes. Killing must stop the motion where it is and must not run the pending callback.
TEST_F(Tweens, KillingATargetEndsItsChainWithoutCompletion) {
    Transform& t = Make();
    Transform& other = Make("other");
    int completions = 0;
    Tween::MoveY(t, 1, 0.5f).OnComplete([&] {
        ++completions;
        Tween::MoveY(t, 2, 1).OnComplete([&] { ++completions; });
    });
    Tween::MoveY(other, 1, 1);
    Quarter(3);
    ASSERT_EQ(completions, 1);
    float y = t.position().y;
    // Only the follow-up tween is still alive on this target, since the first has already ended,
    // so the count is 1. The last line asks again through the transform and gets 0.
    EXPECT_EQ(Tween::Kill(t.gameObject()), 1);  // the object and its transform are one target
    Quarter(8);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.position().y, y);
    EXPECT_EQ(other.position().y, 1);  // other targets are left alone
    EXPECT_EQ(Tween::Kill(t), 0);
}

// At the first frame the tween on a ends, while the one on b is half way through its 0.5 s. Its
// callback removes b's tween in the middle of the tween phase, so the engine must cope with an
// entry dying while it works through them.
TEST_F(Tweens, KillInsideACallbackAndKillAll) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    bool bCompleted = false;
    Tween::MoveY(b, 1, 0.5f).OnComplete([&] { bCompleted = true; });
    Tween::MoveY(a, 1, 0.25f).OnComplete([&] { Tween::Kill(b); });
    Quarter(4);
    EXPECT_FALSE(bCompleted);
    // Both objects get a fresh tween, so KillAll reports 2. Neither has had a frame yet, which is
    // why a is still at 1 at the end, where its first tween left it.
    Tween h = Tween::MoveY(a, 5, 1);
    Tween::MoveY(b, 5, 1);
    EXPECT_EQ(Tween::KillAll(), 2);
    EXPECT_FALSE(h.IsActive());
    h.SetEase(Ease::LINEAR).OnComplete([] {});  // options on a dead handle do nothing
    Quarter(4);
    EXPECT_EQ(a.position().y, 1);
}

// Both objects run two 1 s legs, eight frames. At frame four each is at the far end of leg one. At
// frame five the yoyo one is a quarter of the way back, 4 - 1 = 3, while the other has begun again
// from 0 and is at 1.
TEST_F(Tweens, YoyoAndRestartLoops) {
    Transform& y = Make("yoyo");
    Transform& r = Make("restart");
    int completions = 0;
    Tween::MoveY(y, 4, 1).SetEase(Ease::LINEAR).SetLoops(2, LoopType::YOYO).OnComplete([&] {
        ++completions;
    });
    // Without a loop type, SetLoops repeats from the start value, so this object ends at 4 and the
    // yoyo one back at 0.
    Tween::MoveY(r, 4, 1).SetEase(Ease::LINEAR).SetLoops(2);
    Quarter(2);
    EXPECT_NEAR(y.position().y, 2, 1e-5);
    Quarter(2);
    EXPECT_NEAR(y.position().y, 4, 1e-5);
    Quarter();
    EXPECT_NEAR(y.position().y, 3, 1e-5);  // on its way back
    EXPECT_NEAR(r.position().y, 1, 1e-5);  // from the start again
    // Completion belongs to the whole run, not to a single loop: it is still 0 after the first leg
    // and becomes 1 when the second one ends.
    EXPECT_EQ(completions, 0);
    Quarter(3);
    EXPECT_NEAR(y.position().y, 0, 1e-5);
    EXPECT_NEAR(r.position().y, 4, 1e-5);
    EXPECT_EQ(completions, 1);
}

// A loop count of -1 never completes. A blendable move adds up small steps, so any error gathered
// over many turns would show as a drift out of the range 0 to 1.
TEST_F(Tweens, EndlessYoyoKeepsBobbingWithinItsRange) {
    Transform& t = Make();
    bool completed = false;
    Tween bob =
        Tween::BlendableMoveBy(t, {0, 1, 0}, 0.5f).SetLoops(-1, LoopType::YOYO).SetEase(Ease::IN_OUT_SINE);
    bob.OnComplete([&] { completed = true; });
    // The seeds lie far outside the range, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; ++i) {
        Tick();
        lo = std::min(lo, t.position().y);
        hi = std::max(hi, t.position().y);
    }
    EXPECT_TRUE(bob.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(lo, 0, 1e-3);
    EXPECT_NEAR(hi, 1, 1e-3);
}

// Blendable tweens add their own change in each frame instead of writing an absolute value, so
// several can share one target. OUT_BACK overshoots on the way but ends on its target, which
// leaves exactly 2 on y.
TEST_F(Tweens, BlendableMovesAndTurnsAddUp) {
    Transform& t = Make();
    Tween::BlendableMoveBy(t, {1, 0, 0}, 1).SetEase(Ease::LINEAR);
    Tween::BlendableMoveBy(t, {0, 2, 0}, 0.5f).SetEase(Ease::OUT_BACK);
    Tween::BlendableLocalRotateBy(t, {0, -20, 0}, 0.5f);
    Tween::BlendableLocalRotateBy(t, {0, -20, 0}, 1);
    Quarter(2);
    t.SetPosition(t.position() + Vec3(0, 0, 3));  // a change from elsewhere is kept
    Quarter(2);
    ExpectNear(t.position(), {1, 2, 3});
    // Two turns of -20 make -40 degrees, which reads back as 320.
    EXPECT_NEAR(t.localEulerAngles().y, 320, 1e-3);
}

// The offsets are applied to the value found when each tween starts. The move goes from (1, 1, 1)
// to (1, 3, 1). The turn waits 0.5 s, so it starts from the 10 degrees set after it was created
// and ends at 10 + 30 = 40.
TEST_F(Tweens, RelativeTargetsAreOffsetsFromTheStart) {
    Transform& t = Make();
    t.SetPosition({1, 1, 1});
    Tween::Move(t, {0, 2, 0}, 1).SetRelative();
    Tween::LocalRotate(t, Vec3(0, 30, 0), 1).SetRelative().SetDelay(0.5f);
    t.SetLocalRotation(math::Euler(0, 10, 0));
    Quarter(6);
    ExpectNear(t.position(), {1, 3, 1});
    EXPECT_NEAR(t.localEulerAngles().y, 40, 1e-3);
}

// SetUnscaled covers the delay as well as the motion: 0.25 s and 0.5 s of real time make the three
// frames run here, although game time stands still.
TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZero) {
    Transform& scaled = Make("scaled");
    Transform& real = Make("real");
    Time::SetTimeScale(0);
    Tween::MoveY(scaled, 1, 0.5f);
    Tween::MoveY(real, 1, 0.5f).SetUnscaled().SetDelay(0.25f);
    Quarter(3);
    EXPECT_EQ(scaled.position().y, 0);
    EXPECT_EQ(real.position().y, 1);
    Time::SetTimeScale(2);
    Quarter();
    EXPECT_EQ(scaled.position().y, 1);  // 0.25 s of real time is 0.5 s of game time
}

// The value is written before the call returns, but callbacks can only be attached to the handle
// after that. They are therefore held back until the next tween phase, and still run in the order
// start, complete.
TEST_F(Tweens, ZeroDurationJumpsInTheStartingCallAndCallsBackInTheNextPhase) {
    Transform& t = Make();
    std::vector<std::string> trail;
    Tween::Scale(t, 0.2f, 0).OnStart([&] { trail.push_back("start"); }).OnComplete([&] {
        trail.push_back("complete");
    });
    ExpectNear(t.localScale(), Vec3(0.2f));
    EXPECT_TRUE(trail.empty());
    Tick();
    EXPECT_EQ(trail, (std::vector<std::string>{"start", "complete"}));

    // Options that move the end or the start are honoured after the jump.
    t.SetPosition({1, 0, 0});
    // The call itself has already jumped to the end value. SetRelative then has to work from the
    // position before the jump: (1, 0, 0) + (0, 5, 0).
    Tween::Move(t, {0, 5, 0}, 0).SetRelative();
    ExpectNear(t.position(), {1, 5, 0});
    // Setting a delay takes the jump back: y reads 5 again right after the call, and becomes 9
    // only once the 0.5 s have passed.
    Tween::MoveY(t, 9, 0).SetDelay(0.5f);
    ExpectNear(t.position(), {1, 5, 0});
    Quarter(2);
    ExpectNear(t.position(), {1, 9, 0});
}

// A destroyed target is a normal end for a tween: no completion, no warning, and the entry is gone
// from the count. The eight frames are twice the tween's length, so a callback that survived would
// have had time to run.
TEST_F(Tweens, DestroyedTargetEndsItsTweenSilently) {
    auto* go = GameObject::Create("doomed");
    bool completed = false;
    Tween tw = Tween::MoveY(go->transform(), 3, 1).OnComplete([&] { completed = true; });
    Quarter();
    Destroy(go);
    EXPECT_FALSE(tw.IsActive());  // at once, like a Ref
    Quarter(8);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_TRUE(log.Lines().empty());

    // Destroyed inside another tween's callback, during the tween phase.
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    // Tween a ends in the first frame and destroys b, whose own tween is then a quarter of the
    // way. The pointer is captured by value.
    Tween::MoveY(a->transform(), 1, 0.25f).OnComplete([b] { Destroy(b); });
    Tween::MoveY(b->transform(), 1, 1).OnComplete([&] { completed = true; });
    Quarter(8);
    EXPECT_FALSE(completed);
    // Tweens on an object that is already destroyed are not made at all.
    auto* c = GameObject::Create("c");
    Destroy(c);
    EXPECT_FALSE(Tween::MoveY(c->transform(), 1, 1).IsActive());
    EXPECT_TRUE(log.Lines().empty());
}

// Here the target goes away between the start callback and the tween's own write, so the target
// has to be checked again after user code has run.
TEST_F(Tweens, DestroyingTheTargetInItsOwnStartCallback) {
    auto* go = GameObject::Create("doomed");
    bool completed = false;
    Tween::MoveY(go->transform(), 3, 0.5f).OnStart([go] { Destroy(go); }).OnComplete([&] {
        completed = true;
    });
    Quarter(4);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::Count(), 0);
}

// One row of the table below: the two times to pass in and the number of warnings they must cause,
// one for each bad value.
struct BadInput {
    const char* name;
    float duration, delay;
    int warnings;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadInput.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const BadInput& b, std::ostream* os) {
    *os << b.name;
}

class TweenBadInput : public tweentest::TweenTest, public ::testing::WithParamInterface<BadInput> {};

// A bad duration or delay counts as zero, so a single frame must reach the end value and complete.
// The row "Both" has a NaN duration and a delay of -1 and so warns twice.
TEST_P(TweenBadInput, WarnsOnceAndJumpsToTheEnd) {
    const BadInput& p = GetParam();
    Transform& t = Make();
    bool completed = false;
    // The null start callback is accepted without a warning of its own; otherwise each count would
    // be one higher.
    Tween::MoveY(t, 2, p.duration).SetDelay(p.delay).OnStart(nullptr).OnComplete([&] { completed = true; });
    Tick();
    EXPECT_EQ(t.position().y, 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(log.Count(LogLevel::WARNING), p.warnings);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(All, TweenBadInput,
                         ::testing::Values(BadInput{"NaNDuration", NaN, 0, 1},
                                           BadInput{"NegativeDuration", -1, 0, 1},
                                           BadInput{"InfiniteDuration", INF, 0, 1},
                                           BadInput{"NaNDelay", 0, NaN, 1},
                                           BadInput{"NegativeDelay", 0, -2, 1}, BadInput{"Both", NaN, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a bad time, a bad end value, a missing getter or an empty target leaves nothing sensible
// to run, so no tween is made. The four refused calls account for the four warnings.
TEST_F(Tweens, RefusedTweensLeaveTheTargetAlone) {
    Transform& t = Make();
    EXPECT_FALSE(Tween::Move(t, {NaN, 0, 0}, 1).IsActive());
    EXPECT_FALSE(Tween::Rotate(t, Vec3(0, INF, 0), 1).IsActive());
    EXPECT_FALSE(Tween::To(
                     TweenTarget(&t, nullptr), nullptr, [](float) {}, 1, 1)
                     .IsActive());
    EXPECT_FALSE(Tween::Fade(
                     TweenTarget(), [] { return Color(); }, [](const Color&) {}, 0, 1)
                     .IsActive());
    // A default-constructed handle refers to no tween. Its options and Kill do nothing and add no
    // warning to the count.
    Tween none;
    none.SetDelay(1).OnComplete(nullptr).Kill();
    Tick();
    EXPECT_EQ(t.position(), Vec3(0));
    EXPECT_EQ(log.Count(LogLevel::WARNING), 4);
    EXPECT_EQ(Tween::Count(), 0);
}

// The two scratch tweens exist only to fill and free slots, so the next two may get theirs in
// another order than they were made.
TEST_F(Tweens, OfTwoTweensOnOneValueTheNewerWinsWhateverSlotsTheyGot) {
    Transform& scratch = Make("scratch");
    Tween::MoveY(scratch, 1, 0.25f);
    Tween::MoveY(scratch, 1, 0.25f);
    Quarter();  // both done: their slots are free again
    Transform& knob = Make("knob");
    Tween::LocalMove(knob, {19.7f, 0, 0}, 1).SetEase(Ease::LINEAR);
    // At 0.5 s the older tween would write 9.85 and this one -19.7. The newer value stays only if
    // tweens are run in order of creation rather than by slot.
    Tween::LocalMove(knob, {-19.7f, 0, 0}, 0.5f).SetEase(Ease::LINEAR);  // flipped back at once
    Quarter(2);
    EXPECT_NEAR(knob.localPosition().x, -19.7f, 1e-4);
}

// The punch takes the 0.2 left by the jump as its base. With one swing over 1 s, the expected
// scale half way is 0.2 + 0.3 * 0.5 = 0.35.
TEST_F(Tweens, ZeroDurationTweenDoesNotWriteAgainOverALaterTween) {
    Transform& icon = Make();
    Tween::Scale(icon, 0.2f, 0);
    Tween::PunchScale(icon, {0.3f, 0.3f, 0.3f}, 1, 1).SetEase(Ease::LINEAR);
    Quarter(2);
    ExpectNear(icon.localScale(), Vec3(0.2f + 0.3f * 0.5f));  // the crest of one swing, half decayed
}

// The second tween may take the slot the first has left. A handle must therefore recognise its own
// tween and not just the slot, or Kill on the old handle would end the new motion.
TEST_F(Tweens, SlotsAreReusedAndOldHandlesStayDead) {
    Transform& t = Make();
    Tween first = Tween::MoveY(t, 1, 0.25f);
    Quarter();
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::MoveY(t, 2, 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    EXPECT_TRUE(second.IsActive());
}

}  // namespace
