/*
 * Plays a short session into the input queue and checks the script text that the recorder writes
 * for it. Injected taps, axis changes and keys take effect as the engine ticks, and the recorder
 * turns them into commands with waits between them. The recorder must be opened before the first
 * frame and closed before the file is read back. The text is then compared line by line and also
 * given to the script parser. A path that can't be opened must be refused with a message that
 * names it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/script/Script.h"
#include "engine/time/Engine.h"
#include "game/app/SessionRecorder.h"

using engine::Input;
using engine::Vec2;

namespace {

class SessionRecorderTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Engine engine;
    // The process id keeps test processes that run side by side from writing to the same file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("session_" + std::to_string(::getpid()) + ".script");

    void SetUp() override {
        // The screen starts at 540 x 960: one pixel is two canvas units.
        Input::Install(engine);
    }
    // Removing a file that isn't there is no error, so this also suits the test whose Open fails.
    void TearDown() override { std::filesystem::remove(file); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
    }
    // Blank lines and # lines are dropped, which leaves the commands; the header is checked
    // separately.
    std::vector<std::string> Commands() {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(SessionRecorderTest, WritesAScriptThatReplaysTheSession) {
    SessionRecorder recorder(engine);
    std::string error;
    ASSERT_TRUE(recorder.Open(file, "--seed 7", error)) << error;
    Frames(30);
    // At two canvas units a pixel, (270, 480) is written as "tap 540 960".
    Input::InjectTap(Vec2(270, 480), 3);  // the middle of the screen
    Frames(30);
    Input::SetVirtualAxis("Horizontal", "Joystick", 0.5f);
    Frames(60);
    Input::ClearVirtualAxis("Horizontal", "Joystick");
    // A long drag is the joystick's, not a tap.
    Input::InjectPointerDown(4, Vec2(100, 800));
    Frames(10);
    Input::InjectPointerMove(4, Vec2(200, 800));
    Frames(1);
    Input::InjectPointerUp(4, Vec2(200, 800));
    Frames(5);
    Input::InjectKeyPress(engine::KeyCode::APP_BACK);
    Frames(20);
    recorder.Close();

    // Waits are frames over 60: 30 frames give 0.500 and 60 give 1.000. The tap and the key take
    // up two frames each, so the 30 after the tap leave 28 (0.467) and the 20 after the key leave
    // 18 (0.300). The drag has no command of its own; its 10 + 1 + 5 frames are in the one wait
    // before the key.
    std::vector<std::string> want = {
        "wait 0.500", "tap 540 960", "wait 0.467", "stick 0.5 0", "wait 1.000",
        "stick 0 0",  "wait 0.266",  "key back",   "wait 0.300",
    };
    EXPECT_EQ(Commands(), want);
    std::ifstream in(file);
    std::string header;
    // The first line is read and overwritten unchecked. The second has to mention the arguments,
    // and the third has to be exactly the args line.
    std::getline(in, header);
    std::getline(in, header);
    EXPECT_NE(header.find("--seed 7"), std::string::npos) << header;
    std::getline(in, header);
    EXPECT_EQ(header, "# args: --seed 7");

    // What it wrote is a script.
    std::ifstream all(file);
    std::string text((std::istreambuf_iterator<char>(all)), {});
    engine::Script script;
    engine::ScriptError perr;
    EXPECT_TRUE(engine::ParseScript(text, script, perr)) << perr.message;
}

TEST_F(SessionRecorderTest, ARefusedFileSaysWhy) {
    SessionRecorder recorder(engine);
    std::string error;
    // The folder doesn't exist, so the file can't be created.
    EXPECT_FALSE(recorder.Open("/nonexistent-dir/x.script", "", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.script"), std::string::npos);
}
