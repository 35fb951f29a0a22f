#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/app/CommandLine.h"

namespace fs = std::filesystem;

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string script, notDir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cli_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        script = (dir / "a.script").string();
        std::ofstream(script) << "wait 1\n";
        notDir = script;
    }
    void TearDown() override { fs::remove_all(dir); }

    bool Parse(std::vector<std::string> args, CommandLine& out, std::string& error) {
        std::vector<std::string_view> views(args.begin(), args.end());
        return ParseCommandLine(views, out, error);
    }
};

}  // namespace

TEST_F(CommandLineTest, EveryOptionIsRead) {
    CommandLine o;
    std::string error;
    std::string d = dir.string();
    ASSERT_TRUE(Parse({"--headless", "--data-dir", d + "/fresh", "--assets", d, "--seed=18446744073709551615",
                       "--dt", "0.02", "--script", script, "--trace", d + "/t.jsonl", "--render", "offscreen",
                       "--start-level", "26"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, d + "/fresh");
    EXPECT_EQ(o.assetsDir, d);
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.scriptFile, script);
    EXPECT_TRUE(o.renderOffscreen);
    EXPECT_EQ(o.startLevel, 26);

    ASSERT_TRUE(Parse({"--screenshot", d + "/shot.png", "--state", "boot", "--size", "1280x720"}, o, error))
        << error;
    EXPECT_EQ(o.state, "boot");
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_FALSE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    ASSERT_TRUE(Parse({"--bench-render", "--stage", "25", "--render-scale", "75"}, o, error)) << error;
    EXPECT_EQ(o.benchStage, 25);
    EXPECT_EQ(o.benchRenderScale, 75);
    ASSERT_TRUE(Parse({"--bench-render", "--stage", "3", "--render-scale", "all"}, o, error)) << error;
    EXPECT_EQ(o.benchRenderScale, BENCH_ALL_SCALES);
    ASSERT_TRUE(Parse({"--bench-render", "--stage", "all"}, o, error)) << error;
    EXPECT_EQ(o.benchStage, BENCH_ALL_STAGES);
    // --stage with a file is a stage draft, beside the benchmark's stage number.
    ASSERT_TRUE(Parse({"--solve", "12", "--stage", script, "--out", d + "/w.script", "--report",
                       d + "/r.json", "--solve-seconds", "30", "--solve-megabytes", "512"},
                      o, error))
        << error;
    EXPECT_EQ(o.solveLevel, 12);
    EXPECT_EQ(o.stageFile, script);
    EXPECT_EQ(o.benchStage, 0);
    EXPECT_DOUBLE_EQ(o.solveSeconds, 30);
    EXPECT_EQ(o.solveMegabytes, 512);
    ASSERT_TRUE(Parse({"--headless", "--script", script, "--size", "540x1170", "--framing-report",
                       d + "/f.json", "--safe-area", "0,132,0,102"},
                      o, error))
        << error;
    EXPECT_EQ(o.framingReport, d + "/f.json");
    EXPECT_TRUE(o.hasSafeArea);
    EXPECT_EQ(o.safeLeft, 0);
    EXPECT_EQ(o.safeTop, 132);
    EXPECT_EQ(o.safeRight, 0);
    EXPECT_EQ(o.safeBottom, 102);
    ASSERT_TRUE(Parse({"--record", "session.script"}, o, error)) << error;  // the working folder
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_FALSE(Parse({"--help", "--bogus"}, o, error));
}

TEST_F(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    std::string d = dir.string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown option --fast"},
        {{"level5"}, "unexpected argument level5"},
        {{"--headless"}, "--headless needs --script"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--script="}, "needs a value, not an empty one"},
        {{"--script", d + "/missing.script"}, "no file"},
        {{"--script", d}, "no file"},
        {{"--assets", d + "/missing"}, "is not a folder"},
        {{"--data-dir", notDir}, "exists and is not a folder"},
        {{"--trace", d}, "is a folder"},
        {{"--trace", d + "/no/such/dir/t.jsonl"}, "no folder"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--dt", "0"}, "--dt needs seconds from 0.0001 to 1/3, not 0"},
        {{"--dt", "1e-9"}, "--dt needs seconds from 0.0001 to 1/3, not 1e-9"},
        {{"--dt", "-0.1"}, "--dt needs seconds"},
        {{"--dt", "0.5"}, "to 1/3, not 0.5"},
        {{"--dt", "inf"}, "--dt needs seconds"},
        {{"--dt", "nan"}, "--dt needs seconds"},
        {{"--render", "gpu"}, "--render takes offscreen"},
        {{"--start-level", "0"}, "--start-level needs a level"},
        {{"--start-level", "1.5"}, "--start-level needs a level"},
        {{"--start-level", "99999999999"}, "--start-level needs a level"},
        {{"--state", "menu-nope"}, "no state menu-nope"},
        {{"--state", "boot"}, "--state needs --screenshot"},
        {{"--screenshot", d + "/s.png", "--script", script}, "leave out --script"},
        {{"--headless", "--script", script, "--record", d + "/r.script"}, "--record needs the window"},
        {{"--seed", "1", "--seed", "2"}, "--seed given twice"},
        {{"--headless=yes"}, "takes no value"},
        {{"--bench-render", "--script", script}, "--bench-render runs alone"},
        {{"--bench-render", "--stage", "0"}, "--stage needs a stage from 1 to 25"},
        {{"--bench-render", "--stage", "26"}, "--stage needs a stage"},
        {{"--bench-render", "--stage", "al"}, "--stage needs a stage"},
        {{"--stage", "3"}, "--stage needs --bench-render"},
        {{"--bench-render", "--stage", script}, "takes a stage number, not a file"},
        {{"--solve", "0"}, "--solve needs a level"},
        {{"--solve", "3", "--script", script}, "--solve runs alone"},
        {{"--solve", "3", "--start-level", "3"}, "--solve runs alone"},
        {{"--out", d + "/w.script"}, "need --solve N"},
        {{"--solve", "3", "--solve-seconds", "0"}, "--solve-seconds needs seconds above 0"},
        {{"--solve", "3", "--solve-megabytes", "10"}, "--solve-megabytes needs a whole number from 64"},
        {{"--solve", "3", "--stage", d + "/no-such.json"}, "--stage needs a stage from 1 to 25"},
        {{"--bench-render", "--render-scale", "50"}, "--render-scale needs --bench-render --stage"},
        {{"--bench-render", "--stage", "3", "--render-scale", "60"},
         "--render-scale takes 100, 75, 50 or all"},
        {{"--size", "1080"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1080x0"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "9000x100"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "x720"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--script", script, "--size", "1080x1920"}, "add --render offscreen"},
        {{"--safe-area", "0,10,0"}, "--safe-area needs L,T,R,B"},
        {{"--safe-area", "0,10,0,5,1"}, "--safe-area needs L,T,R,B"},
        {{"--safe-area", "0,-1,0,5"}, "--safe-area needs L,T,R,B"},
        {{"--safe-area", "0,,0,5"}, "--safe-area needs L,T,R,B"},
        {{"--safe-area", "0,9000,0,5"}, "--safe-area needs L,T,R,B"},
        {{"--framing-report", d + "/f.json"}, "add --headless"},
        {{"--layout-report", d + "/l.json"}, "add --screenshot"},
    };
    for (const auto& c : cases) {
        CommandLine o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << " -> " << error;
    }
}
