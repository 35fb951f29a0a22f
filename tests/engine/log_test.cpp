#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"

using namespace engine;

// A helper thread's lines wait until the main thread passes them on, in order
// and with their levels; the main thread's own lines are never held.
TEST(LogHold, HelperThreadLinesReachTheSinksOnlyWhenReplayed) {
    LogCapture capture;
    std::vector<LogCapture::Line> held;
    std::thread helper([&] {
        LogHold hold;
        Log::Warning("store moved aside");
        Log::Info("store opened");
        held = hold.Take();
    });
    Log::Info("main thread line");
    helper.join();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "main thread line");

    LogHold::Replay(held);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::WARNING);
    EXPECT_EQ(capture.Lines()[1].text, "store moved aside");
    EXPECT_EQ(capture.Lines()[2].text, "store opened");
}

TEST(LogHold, EndsWithItsScopeAndNests) {
    LogCapture capture;
    {
        LogHold outer;
        {
            LogHold inner;
            Log::Info("inner");
            EXPECT_EQ(inner.Take().size(), 1u);
        }
        Log::Info("outer");
        EXPECT_EQ(outer.Take().size(), 1u);
    }
    Log::Info("free");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "free");
}
