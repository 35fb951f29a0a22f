/*
 * Pins down the two-stage scale chains of AnimationObjectManager. Shrinked swells a node to 1.1
 * times its scale in half the duration, then takes it to zero over the full duration and switches
 * it off. Growth rises from zero to 1.1 times the target and settles on it, each stage taking the
 * full duration. The tests start a chain, advance frames of chosen length, and read the scale, the
 * active flag and the callback counters. With the parent flag set, the direct children are
 * animated and the callback comes once for all of them.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/services/AnimationObjectManager.h"

using Anim::AnimationObjectManager;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

// Holds all three axes to one value, since the nodes here are scaled uniformly; `eps` absorbs the
// float error of the tween.
void ExpectScale(const Transform& t, float s, float eps = 1e-4f) {
    EXPECT_NEAR(t.localScale().x, s, eps);
    EXPECT_NEAR(t.localScale().y, s, eps);
    EXPECT_NEAR(t.localScale().z, s, eps);
}

class AnimationObjectManagerTest : public enginetest::EngineTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr, float scale = 1) {
        Transform& t = GameObject::Create(name, parent)->transform();
        t.SetLocalScale(Vec3(scale));
        return t;
    }
    // Frames of exactly `seconds` each, so each stage of a chain ends on a frame.
    void Frames(int n, double seconds) { Tick(n, seconds); }
};

TEST_F(AnimationObjectManagerTest, ShrinkSwellsInHalfTheDurationThenVanishesAndSwitchesOff) {
    Transform& node = Make("node");
    int calls = 0;
    bool activeDuringCallback = false;
    AnimationObjectManager::Shrinked(node, 0.4f, false, [&] {
        ++calls;
        activeDuringCallback = node.gameObject().activeSelf();
    });
    Tick(1, 0.1);
    // Halfway through the swell only the bounds are checked, which leaves the shape of the easing
    // curve open.
    EXPECT_GT(node.localScale().x, 1.f);
    EXPECT_LT(node.localScale().x, 1.1f);
    Tick(1, 0.1);  // 0.2 s
    ExpectScale(node, 1.1f);
    EXPECT_TRUE(node.gameObject().activeSelf());
    // The swell took 0.4 / 2 = 0.2 s. The first of these frames ends at 0.4 s, inside the second
    // stage, and the next one ends it at 0.6 s.
    Frames(2, 0.2);  // 0.6 s: the second stage of 0.4 s is over
    ExpectScale(node, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(activeDuringCallback);  // the callback comes before the switch-off
    EXPECT_FALSE(node.gameObject().activeSelf());
}

TEST_F(AnimationObjectManagerTest, GrowthStartsAtZeroOvershootsAndSettlesAtTheTarget) {
    Transform& node = Make("node");
    node.gameObject().SetActive(false);
    int calls = 0;
    AnimationObjectManager::Growth(node, Vec3(2), 0.3f, false, [&] { ++calls; });
    EXPECT_TRUE(node.gameObject().activeSelf());
    // Zero is set by the call itself, before a frame has run, so the node is not seen at its old
    // size.
    ExpectScale(node, 0);
    Frames(1, 0.3);
    // The peak is relative to the target: 2 * 1.1 = 2.2.
    ExpectScale(node, 2.2f);
    EXPECT_EQ(calls, 0);
    Frames(1, 0.3);
    ExpectScale(node, 2);
    EXPECT_EQ(calls, 1);
    // Frames past the end show that the chain does not start over or report twice.
    Frames(5, 0.3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationObjectManagerTest, FullRunsLastOneAndAHalfAndTwiceTheDurationInSmallFrames) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    // -1 stands for "not finished" and fails the lower bounds below if a callback does not come.
    double shrinkDone = -1, growDone = -1;
    double now = 0;
    // Both chains are due at 0.6 s: 0.4 / 2 + 0.4 for the shrink, 0.3 + 0.3 for the growth.
    AnimationObjectManager::Shrinked(a, 0.4f, false, [&] { shrinkDone = now; });
    AnimationObjectManager::Growth(b, Vec3(1), 0.3f, false, [&] { growDone = now; });
    for (int i = 0; i < 120; ++i) {
        // Advanced before Tick, so a callback that fires during the frame records the time at
        // which that frame ends.
        now += 1.0 / 60.0;
        Tick(1);
    }
    // Each of the two stages may end a frame late (its duration is not a whole
    // number of frames in float), never early.
    EXPECT_GE(shrinkDone, 0.6 - 1e-6);
    // The allowance is one late frame for each of the two stages, plus half a frame of margin.
    EXPECT_LE(shrinkDone, 0.6 + 2.5 / 60.0);
    EXPECT_GE(growDone, 0.6 - 1e-6);
    EXPECT_LE(growDone, 0.6 + 2.5 / 60.0);
}

TEST_F(AnimationObjectManagerTest, ShrinkOnParentTakesEachVisibleDirectChildOnceAndCompletesOnce) {
    Transform& panel = Make("panel");
    Transform& c1 = Make("c1", &panel);
    Transform& c2 = Make("c2", &panel, 2);
    Transform& c3 = Make("c3", &panel);
    Transform& grandchild = Make("grandchild", &c1);  // listed as a descendant, never taken
    Transform& flat = Make("flat", &panel, 0);        // scale zero: skipped
    Transform& hidden = Make("hidden", &panel);       // inactive: skipped
    hidden.gameObject().SetActive(false);
    int calls = 0;
    AnimationObjectManager::Shrinked(panel, 0.2f, true, [&] { ++calls; });
    Frames(1, 0.1);
    ExpectScale(c1, 1.1f);
    // Each child swells from its own scale, here 2 * 1.1, not to a common size.
    ExpectScale(c2, 2.2f);
    ExpectScale(c3, 1.1f);
    ExpectScale(grandchild, 1);
    ExpectScale(hidden, 1);
    // A skipped child gets no tween at all, rather than one from zero to zero.
    EXPECT_EQ(engine::Tween::Count(flat), 0);
    Frames(1, 0.2);
    // Three children finish in this frame, yet the callback is counted once.
    EXPECT_EQ(calls, 1);
    for (Transform* t : {&c1, &c2, &c3}) {
        ExpectScale(*t, 0);
        EXPECT_FALSE(t->gameObject().activeSelf()) << t->gameObject().name;
    }
    // The parent is switched off as well. `flat` keeps its own flag, since activeSelf does not
    // depend on the parent.
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_TRUE(flat.gameObject().activeSelf());
    ExpectScale(grandchild, 1);
}

TEST_F(AnimationObjectManagerTest, GrowthOnParentBringsBackOnlyActiveChildrenToTheirOwnScale) {
    Transform& panel = Make("panel");
    Transform& shown = Make("shown", &panel, 3);
    Transform& gone = Make("gone", &panel);
    Transform& flat = Make("flat", &panel, 0);
    gone.gameObject().SetActive(false);
    panel.gameObject().SetActive(false);
    int calls = 0;
    // The 9 differs from every child's scale, so it would show up if the target were applied to
    // the panel or to a child.
    AnimationObjectManager::Growth(panel, Vec3(9), 0.25f, true, [&] { ++calls; });
    EXPECT_TRUE(panel.gameObject().activeSelf());
    ExpectScale(panel, 1);  // the target size is not used on a parent
    ExpectScale(shown, 0);
    // Two stages of 0.25 s, one frame each.
    Frames(2, 0.25);
    ExpectScale(shown, 3);
    ExpectScale(flat, 0);  // grows from zero to zero
    EXPECT_FALSE(gone.gameObject().activeSelf());
    ExpectScale(gone, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationObjectManagerTest, NothingToShrinkNeverCompletes) {
    Transform& flat = Make("flat", nullptr, 0);
    Transform& empty = Make("empty");
    int calls = 0;
    AnimationObjectManager::Shrinked(flat, 0.2f, false, [&] { ++calls; });
    AnimationObjectManager::Shrinked(empty, 0.2f, true, [&] { ++calls; });  // no children
    // 0.8 s is well past the 0.3 s that a shrink of 0.2 s takes. Code that waits for the callback
    // must not count on it when there is nothing to shrink.
    Frames(4, 0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(flat.gameObject().activeSelf());
    EXPECT_TRUE(empty.gameObject().activeSelf());
    ExpectScale(empty, 1);
}

TEST_F(AnimationObjectManagerTest, ZeroNodeWithZeroTargetIsOnlySwitchedOn) {
    Transform& node = Make("node", nullptr, 0);
    node.gameObject().SetActive(false);
    int calls = 0;
    AnimationObjectManager::Growth(node, Vec3(0), 0.2f, false, [&] { ++calls; });
    EXPECT_TRUE(node.gameObject().activeSelf());
    // No tween is made, so nothing is left that could call back later.
    EXPECT_EQ(engine::Tween::Count(node), 0);
    Frames(3, 0.2);
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimationObjectManagerTest, ShrinkDuringGrowthCutsItShortAndSwellsFromWhereItIs) {
    Transform& node = Make("node");
    int grown = 0, shrunk = 0;
    AnimationObjectManager::Growth(node, Vec3(1), 0.4f, false, [&] { ++grown; });
    Frames(1, 0.2);
    float midway = node.localScale().x;
    ASSERT_GT(midway, 0.f);
    ASSERT_LT(midway, 1.1f);
    AnimationObjectManager::Shrinked(node, 0.4f, false, [&] { ++shrunk; });
    // Exactly the swell of the new shrink, 0.4 / 2 s. Its peak is measured from `midway`, not from
    // the scale of 1 the growth was heading for.
    Frames(1, 0.2);
    ExpectScale(node, midway * 1.1f);
    Frames(2, 0.2);
    EXPECT_EQ(shrunk, 1);
    // A chain that is cut short drops its callback; it is not called early.
    EXPECT_EQ(grown, 0);
    EXPECT_FALSE(node.gameObject().activeSelf());
}

TEST_F(AnimationObjectManagerTest, GrowthAfterAShrinkKillsTheSwitchOff) {
    Transform& node = Make("node");
    int shrunk = 0;
    AnimationObjectManager::Shrinked(node, 0.2f, false, [&] { ++shrunk; });
    // Ends the swell (0.2 / 2 s), so the growth arrives with the vanishing stage still ahead.
    Frames(1, 0.1);
    AnimationObjectManager::Growth(node, Vec3(1), 0.1f, false, nullptr);
    // 0.4 s covers both the growth (0.2 s) and the 0.2 s the shrink had left, so a surviving
    // switch-off would have struck by now.
    Frames(4, 0.1);
    EXPECT_EQ(shrunk, 0);
    EXPECT_TRUE(node.gameObject().activeSelf());
    ExpectScale(node, 1);
}

TEST_F(AnimationObjectManagerTest, DestroyedNodeEndsItsChainSilently) {
    Transform& node = Make("node");
    int calls = 0;
    AnimationObjectManager::Shrinked(node, 0.2f, false, [&] { ++calls; });
    Frames(1, 0.1);
    engine::Destroy(&node.gameObject());
    // Runs past the 0.2 s that remained of the shrink, when its callback would have been due.
    Frames(4, 0.1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
