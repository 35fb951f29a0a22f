#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/core/Trace.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PulseSchedule.h"
#include "engine/platform/RecordingHaptics.h"

using namespace engine;

namespace {

class HapticsTest : public enginetest::EngineTest {
protected:
    RecordingHaptics* rec = nullptr;
    std::vector<std::string> trace;
    Trace::Sink sink = [this](std::string_view kind, const nlohmann::ordered_json& f) {
        trace.push_back(std::string(kind) + " " + f.dump());
    };
    void SetUp() override {
        auto r = std::make_unique<RecordingHaptics>();
        rec = r.get();
        Haptics::Install(std::move(r));
        Trace::SetSink(&sink);
    }
    void TearDown() override {
        Trace::SetSink(nullptr);
        Haptics::Install(nullptr);
    }
};

TEST_F(HapticsTest, EveryCallReachesTheTrace) {
    Haptics::Vibrate(25);
    const int64_t nope[] = {0, 5, 5, 5};
    Haptics::VibratePattern(nope, -1);
    Haptics::Cancel();
    Haptics::VibrateDefault();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         R"(vibrate {"ms":25})",
                         R"(vibrate {"pattern":[0,5,5,5],"repeat":-1})",
                         "vibrate_cancel {}",
                         R"(vibrate {"ms":400})",
                     }));
    EXPECT_TRUE(Haptics::HasVibrator());
}

TEST_F(HapticsTest, BadArgumentsAreMadeSafeBeforeTheyReachTheDevice) {
    Haptics::Vibrate(0);
    Haptics::Vibrate(-10);
    Haptics::VibratePattern({}, -1);
    EXPECT_TRUE(rec->calls().empty());
    const int64_t pattern[] = {-5, 30, 10};
    Haptics::VibratePattern(pattern, 3);  // past the end: the phone would throw
    ASSERT_EQ(rec->calls().size(), 1u);
    EXPECT_EQ(rec->calls()[0].pattern, (std::vector<int64_t>{0, 30, 10}));
    EXPECT_EQ(rec->calls()[0].repeat, -1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "played once"), 1);
}

TEST_F(HapticsTest, WithNothingInstalledThereIsNoVibratorAndCallsAreHarmless) {
    Haptics::Install(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"vibrate_cancel {}"})) << "the old one stops as it goes";
    trace.clear();
    EXPECT_FALSE(Haptics::HasVibrator());
    Haptics::Vibrate(25);
    Haptics::Cancel();
    EXPECT_TRUE(trace.empty());
    auto none = std::make_unique<RecordingHaptics>(/*hasVibrator=*/false);
    Haptics::Install(std::move(none));
    EXPECT_FALSE(Haptics::HasVibrator());
}

TEST(PulseSchedule, StepsAPatternOnTheClock) {
    PulseSchedule s(20);
    const int64_t pattern[] = {100, 200, 100, 300};  // wait, on, off, on; repeat from the pause
    s.Start(pattern, 2, 1000);
    struct Step {
        int64_t now, pulse;
    };
    const Step steps[] = {
        {1050, 0},   {1100, 200}, {1150, 0}, {1300, 0}, {1450, 250},  // joined 50 ms late
        {1700, 0},                                                    // cycle again: the pause
        {1800, 300}, {1900, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.now);
        EXPECT_EQ(s.Advance(st.now), st.pulse);
    }
    EXPECT_TRUE(s.active());
    s.Advance(1000 + 3600 * 1000);  // an hour later: skips whole cycles, still on
    EXPECT_TRUE(s.active());
}

TEST(PulseSchedule, ShortPulsesBetweenStepsStillFireAndAPatternPlayedOnceEnds) {
    PulseSchedule s(20);
    const int64_t nope[] = {0, 5, 5, 5};
    s.Start(nope, -1, 0);
    EXPECT_EQ(s.Advance(0), 20) << "at least the shortest pulse a motor renders";
    EXPECT_EQ(s.Advance(16), 20) << "the second 5 ms pulse began and ended between frames";
    EXPECT_FALSE(s.active());
    EXPECT_EQ(s.Advance(32), 0);

    const int64_t silent[] = {0, 0};
    s.Start(silent, 0, 0);
    EXPECT_EQ(s.Advance(10), 0);
    EXPECT_FALSE(s.active()) << "a repeat of nothing would spin forever";
}

}  // namespace
