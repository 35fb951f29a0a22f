// A run in its steps, as the browser build drives it: the plan from a command
// line, the devices, then one AppRun::Frame per call, each one Engine::Tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/AppDevices.h"
#include "game/app/AppPlan.h"
#include "game/app/AppRun.h"

namespace {

struct RunCase {
    const char* name;
    const char* script;
    int frames;    // frames the game ran
    int exitCode;  // from Finish
};

class AppRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(AppRunTest, EachFrameIsOneTickUntilTheScriptEnds) {
    const RunCase& c = GetParam();
    std::string file = ::testing::TempDir() + "/app_run_" + c.name + ".script";
    {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.script, f);
        std::fclose(f);
    }
    CommandLine options;
    std::string error;
    std::vector<std::string_view> args{"--headless", "--script", file, "--assets",
                                       TIPTOE_BINARY_DIR "/assets"};
    ASSERT_TRUE(ParseCommandLine(args, options, error)) << error;

    engine::LogCapture log;
    int code = -1;
    AppPlan plan;
    ASSERT_TRUE(MakeAppPlan(options, plan, code));
    AppDevices devices;
    ASSERT_TRUE(devices.Open(options, plan, nullptr, code));
    EXPECT_EQ(devices.window(), nullptr);
    AppRun run(options, plan, devices);
    ASSERT_TRUE(run.Start(code));
    int calls = 0;
    while (run.Frame()) {
        ++calls;
        EXPECT_EQ(run.engine().time().frame, static_cast<uint64_t>(calls));
        ASSERT_LT(calls, 1000);
    }
    EXPECT_FALSE(run.Frame()) << "an ended run stays ended";
    EXPECT_EQ(static_cast<int>(run.engine().time().frame), c.frames);
    EXPECT_EQ(run.Finish(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AppRunTest,
    ::testing::Values(
        // 0.1 s at the default step of 1/60 s: six frames, then the end.
        RunCase{"wait", "wait 0.1\n", 6, EXIT_DONE}, RunCase{"quit", "wait 0.05\nquit\n", 3, EXIT_DONE},
        // A wait that times out fails the run at the frame it gives up.
        RunCase{"timeout", "wait-until active path=Nowhere value=true timeout 0.05\n", 3, EXIT_SCRIPT_ERROR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppPlanTest, AScriptThatDoesNotParseStopsBeforeAnythingOpens) {
    CommandLine options;
    std::string error;
    AppPlan plan;
    int code = -1;
    std::string file = ::testing::TempDir() + "/app_plan_bad.script";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("wait 0.1\nfly away\n", f);
    std::fclose(f);
    std::vector<std::string_view> bad{"--headless", "--script", file};
    ASSERT_TRUE(ParseCommandLine(bad, options, error)) << error;
    EXPECT_FALSE(MakeAppPlan(options, plan, code));
    EXPECT_EQ(code, EXIT_SCRIPT_ERROR);
}

}  // namespace
