// The shell's frame with a fixed step (a scripted run in a window or a browser):
// the game advances by the step whatever the frame really took, as headless.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/time/Engine.h"

namespace {

using engine::Engine;
using engine::MainLoop;

TEST(MainLoopFixedStep, EveryFrameAdvancesByTheStepHoweverLongItTook) {
    engine::LogCapture log;
    Engine engine;
    engine.headless = true;
    MainLoop loop(engine, nullptr);
    loop.SetFixedStep(0.05);
    for (int sleepMs : {0, 120, 5}) {  // a quick frame, one slower than the step, a quick one
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(engine.time().frameRealUs, 50000) << "after a " << sleepMs << " ms pause";
    }
    EXPECT_EQ(engine.time().frame, 3u);
    // Back to the measured time: the 120 ms pause is the next frame's.
    loop.SetFixedStep(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    ASSERT_TRUE(loop.Frame());
    EXPECT_GE(engine.time().frameRealUs, 110000);
}

}  // namespace
