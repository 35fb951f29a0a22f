/*
 * Checks when coroutines run, wait and stop, by having small routines append words to one shared
 * list that the tests compare after a counted number of ticks. A routine runs inside
 * StartCoroutine up to its first wait; after that only ticks move it on, so the expected words and
 * counts depend on the exact ticks given. One host component owns the routines, and its object's
 * state decides whether they live. The waits cover frames, scaled time, real time and physics
 * steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

class Host : public Component {};

std::vector<std::string> trail;

Routine Scaled(double s) {
    co_await WaitForSeconds(s);
    trail.push_back("scaled");
}
Routine Real(double s) {
    co_await WaitForSecondsRealtime(s);
    trail.push_back("real");
}
Routine Inner() {
    trail.push_back("inner.begin");
    co_await NextFrame();
    trail.push_back("inner.end");
}
Routine Outer() {
    trail.push_back("outer.begin");
    co_await Inner();
    trail.push_back("outer.end");
}
Routine Fixed() {
    co_await WaitForFixedUpdate();
    trail.push_back("fixed");
}
Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

class Routines : public enginetest::EngineTest {
protected:
    // The list outlives each test, so it is emptied here. The host is made earlier, by its member
    // initializer, once the base fixture is built.
    void SetUp() override { trail.clear(); }
    Host* host = GameObject::Create("h")->AddComponent<Host>();
};

TEST_F(Routines, RunsAtOnceUpToTheFirstWait) {
    host->StartCoroutine(Outer());
    EXPECT_EQ(trail, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    // A single tick ends both: when the inner routine finishes, the outer one goes on in that same
    // tick.
    Tick();
    EXPECT_EQ(trail, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end", "outer.end"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsOnly) {
    engine.SetTimeScale(0);
    host->StartCoroutine(Scaled(0.5));
    host->StartCoroutine(Real(0.5));
    // 0.45 and then 0.1 put the end of the 0.5 wait between two checks, with 0.05 to spare on
    // either side.
    RunFor(0.45);
    EXPECT_TRUE(trail.empty());
    RunFor(0.1);
    EXPECT_EQ(trail, (std::vector<std::string>{"real"}));
    RunFor(5);
    EXPECT_EQ(trail.size(), 1u);
    engine.SetTimeScale(1);
    // None of the 0.5 has passed while the scale was zero, so the whole wait still lies ahead.
    RunFor(0.55);
    EXPECT_EQ(trail, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, ScaledWaitFollowsTimeScale) {
    engine.SetTimeScale(2);
    host->StartCoroutine(Scaled(1.0));
    // At scale 2, 0.45 real seconds are 0.9 scaled ones, short of 1.0; the next 0.1 brings them to
    // 1.1.
    RunFor(0.45);
    EXPECT_TRUE(trail.empty());
    RunFor(0.1);
    EXPECT_EQ(trail.size(), 1u);
}

TEST_F(Routines, PhysicsStepWaitsNeedAStep) {
    host->StartCoroutine(Fixed());
    Tick(1, 0.01);  // not enough for a 0.02 step
    EXPECT_TRUE(trail.empty());
    // 0.01 + 0.011 = 0.021: time left over from the first tick counts towards the step.
    Tick(1, 0.011);
    EXPECT_EQ(trail, (std::vector<std::string>{"fixed"}));
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsMidWait) {
    int n = 0;
    host->StartCoroutine(Forever(&n));
    host->StartCoroutine(Outer());
    Tick(2);
    EXPECT_EQ(n, 3);
    host->gameObject().SetActive(false);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    host->gameObject().SetActive(true);
    Tick(3);
    EXPECT_EQ(n, 3);  // reactivation does not revive stopped routines
    host->StartCoroutine(Forever(&n));
    Destroy(&host->gameObject());
    Tick(2);
    // One more than before: the new routine counted once inside StartCoroutine and was gone before
    // the ticks.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, DisablingTheComponentDoesNotStopRoutines) {
    int n = 0;
    host->StartCoroutine(Forever(&n));
    host->SetEnabled(false);
    Tick(2);
    EXPECT_EQ(n, 3);
}

TEST_F(Routines, StopByHandleDestroysNestedFrames) {
    auto h = host->StartCoroutine(Outer());
    EXPECT_TRUE(engine.routines().IsRunning(h));
    host->StopCoroutine(h);
    Tick(2);
    EXPECT_EQ(trail, (std::vector<std::string>{"outer.begin", "inner.begin"}));
    host->StopCoroutine(h);  // stale: harmless
}

// The handle is read through a pointer because StartCoroutine returns it only after the first part
// has run. It must not be used before the first wait.
Routine StopSelf(Host* h, RoutineHandle* self) {
    trail.push_back("a");
    co_await NextFrame();
    h->StopCoroutine(*self);
    trail.push_back("b");  // runs on to the next wait, then the frame goes
    co_await NextFrame();
    trail.push_back("never");
}

TEST_F(Routines, ARoutineMayStopItself) {
    RoutineHandle self;
    self = host->StartCoroutine(StopSelf(host, &self));
    Tick(3);
    EXPECT_EQ(trail, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, NanAndNegativeWaitsWarnOnceAndActAsZero) {
    host->StartCoroutine(Scaled(std::nan("")));
    host->StartCoroutine(Scaled(-3));
    Tick();
    EXPECT_EQ(trail.size(), 2u);
    // Both bad waits together give one warning, not one each.
    EXPECT_EQ(this->log.Count(LogLevel::WARNING), 1);
}

TEST_F(Routines, InactiveOwnerCannotStart) {
    host->gameObject().SetActive(false);
    auto h = host->StartCoroutine(Outer());
    EXPECT_FALSE(h);
    EXPECT_TRUE(trail.empty());
}

TEST_F(Routines, ClockIsIntegerAndRepeatable) {
    // 60 frames of 1/60 s make exactly one second; 50 fixed steps ran.
    int steps = 0;
    struct Counter : Component {
        int* n;
        void FixedUpdate() override { ++*n; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->n = &steps;
    Tick(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    EXPECT_EQ(steps, 50);
    Tick(1, 10.0);  // a hitch is clamped to 1/3 s
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-5);
}

}  // namespace
