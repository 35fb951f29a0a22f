#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/services/Vibration.h"

using namespace engine;

namespace {

class VibrationTest : public ::testing::Test {
protected:
    RecordingHaptics* rec = nullptr;
    void SetUp() override {
        auto r = std::make_unique<RecordingHaptics>();
        rec = r.get();
        Haptics::Install(std::move(r));
    }
    void TearDown() override {
        Haptics::Install(nullptr);
        Vibration::vibrationEnabled = true;
    }
    std::vector<int64_t> Pulses() const {
        std::vector<int64_t> out;
        for (auto& c : rec->calls())
            if (c.kind == RecordingHaptics::Call::VIBRATE) out.push_back(c.milliseconds);
        return out;
    }
};

}  // namespace

TEST_F(VibrationTest, TimedPulsesObeyTheSwitch) {
    EXPECT_TRUE(Vibration::vibrationEnabled);
    Vibration::Vibrate(25);
    Vibration::VibratePop();
    Vibration::VibratePeek();
    EXPECT_EQ(Pulses(), (std::vector<int64_t>{25, 15, 25}));
    Vibration::vibrationEnabled = false;
    Vibration::Vibrate(25);
    Vibration::VibratePop();
    Vibration::VibratePeek();
    EXPECT_EQ(Pulses().size(), 3u);
}

TEST_F(VibrationTest, PatternsCancelAndTheQueryIgnoreTheSwitch) {
    Vibration::vibrationEnabled = false;
    Vibration::VibrateNope();
    std::array<int64_t, 3> pattern = {10, 20, 30};
    Vibration::Vibrate(pattern, 1);
    Vibration::Cancel();
    ASSERT_EQ(rec->calls().size(), 3u);
    EXPECT_EQ(rec->calls()[0].pattern, (std::vector<int64_t>{0, 5, 5, 5}));
    EXPECT_EQ(rec->calls()[0].repeat, -1);
    EXPECT_EQ(rec->calls()[1].pattern, (std::vector<int64_t>{10, 20, 30}));
    EXPECT_EQ(rec->calls()[1].repeat, 1);
    EXPECT_EQ(rec->calls()[2].kind, RecordingHaptics::Call::CANCEL);
    EXPECT_TRUE(Vibration::HasVibrator());
    Haptics::Install(std::make_unique<RecordingHaptics>(false));
    EXPECT_FALSE(Vibration::HasVibrator());
}
