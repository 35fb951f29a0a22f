// The clock inside the fixed steps of a frame: each step reads its own time,
// in whole microseconds, and a second run reads exactly the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

struct Reading {
    int64_t scaledUs, realUs, fixedUs;
    // The seconds game code sees, as bits, so a repeat run compares exactly.
    uint64_t time, unscaledTime, fixedTime, deltaTime;
    bool operator==(const Reading&) const = default;
};

struct StepClock : Component {
    std::vector<Reading>* out = nullptr;
    void FixedUpdate() override {
        const TimeState& t = Engine::Current().time();
        out->push_back({t.scaledUs, t.realUs, t.fixedUs, std::bit_cast<uint64_t>(Time::time()),
                        std::bit_cast<uint64_t>(Time::unscaledTime()),
                        std::bit_cast<uint64_t>(Time::fixedTime()),
                        std::bit_cast<uint64_t>(static_cast<double>(Time::deltaTime()))});
    }
};

// A component steps from its second frame on (it starts in its first), so the
// cases begin with a frame of no time where they need the first frame's steps.
struct Frames {
    float timeScale;
    std::vector<double> dts;
};

std::vector<Reading> RunFrames(const Frames& f, TimeState* after = nullptr) {
    LogCapture log;
    Engine engine;
    std::vector<Reading> readings;
    GameObject::Create("clock")->AddComponent<StepClock>()->out = &readings;
    engine.SetTimeScale(f.timeScale);
    for (double dt : f.dts) engine.Tick(dt);
    if (after) *after = engine.time();
    return readings;
}

struct StepCase {
    const char* name;
    Frames frames;
    // Per step: scaled (= fixed) and real microseconds.
    std::vector<std::pair<int64_t, int64_t>> steps;
    int64_t scaledAfter, fixedAfter;
};

class FixedStepClock : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepClock, EachStepReadsItsOwnTime) {
    const StepCase& c = GetParam();
    TimeState after;
    std::vector<Reading> r = RunFrames(c.frames, &after);
    ASSERT_EQ(r.size(), c.steps.size());
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].scaledUs, c.steps[i].first);
        EXPECT_EQ(r[i].fixedUs, c.steps[i].first);
        EXPECT_EQ(r[i].realUs, c.steps[i].second);
        EXPECT_EQ(std::bit_cast<double>(r[i].time), static_cast<double>(c.steps[i].first) * 1e-6);
        EXPECT_EQ(std::bit_cast<double>(r[i].fixedTime), static_cast<double>(c.steps[i].first) * 1e-6);
        EXPECT_EQ(std::bit_cast<double>(r[i].unscaledTime), static_cast<double>(c.steps[i].second) * 1e-6);
        EXPECT_EQ(std::bit_cast<double>(r[i].deltaTime), static_cast<double>(0.02f));
    }
    // After the steps the frame's own clock is back.
    EXPECT_EQ(after.scaledUs, c.scaledAfter);
    EXPECT_EQ(after.fixedUs, c.fixedAfter);
}

std::vector<std::pair<int64_t, int64_t>> Clamped() {
    // Time scale 4 on a 0.1 s frame: 20 steps due, 16 run, each 5 ms of real time apart.
    std::vector<std::pair<int64_t, int64_t>> v;
    for (int64_t k = 1; k <= 16; ++k) v.push_back({k * 20000, k * 5000});
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepClock,
    ::testing::Values(
        // A short frame (no step), then a long one: five steps, 20 ms apart, from
        // the accumulator's 16667 us on; real time matches at time scale 1.
        StepCase{"long_frame",
                 {1.f, {1.0 / 60, 0.1}},
                 {{20000, 20000}, {40000, 40000}, {60000, 60000}, {80000, 80000}, {100000, 100000}},
                 116667,
                 100000},
        // Half speed: 50 ms of game time in 100 ms of real time, two steps.
        StepCase{"half_speed", {0.5f, {0, 0.1}}, {{20000, 40000}, {40000, 80000}}, 50000, 40000},
        // More steps due than a frame may run: the rest is dropped and the fixed clock skips it.
        StepCase{"clamped", {4.f, {0, 0.1}}, Clamped(), 400000, 400000},
        // Time scale 0: no step, no time.
        StepCase{"paused", {0.f, {0.1, 0.1}}, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStepClockRepeat, ARepeatRunIsBitIdentical) {
    Frames f{0.75f, {1.0 / 60, 0.1, 1.0 / 30, 0.0071, 0.25, 1.0 / 144, 0.05}};
    std::vector<Reading> first = RunFrames(f);
    std::vector<Reading> second = RunFrames(f);
    ASSERT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
    // The steps' times only go forward, by the step each time.
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(first[i].fixedUs - first[i - 1].fixedUs, TimeState::FIXED_STEP_US);
        EXPECT_GT(first[i].realUs, first[i - 1].realUs);
    }
}

}  // namespace
