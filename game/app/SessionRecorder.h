#pragma once
// `tiptoe --record FILE`: writes what the player does as a script that replays
// the session. Each frame, after input is sampled, it writes
//   stick H V     when the joystick axes (keys, pads, on-screen stick) change
//   tap X Y       for a short press that hardly moved (canvas space)
//   key back      for the back key
// with `wait` lines for the real time between them, reckoned so that the
// replay's own frames (two for a tap) do not add up to a drift.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/math/Math.h"

namespace engine {
class Engine;
}

class SessionRecorder {
public:
    // A press shorter than this that moved less than TAP_SLOP canvas units is a tap.
    static constexpr int64_t TAP_US = 500000;
    static constexpr float TAP_SLOP = 30.f;

    explicit SessionRecorder(engine::Engine& engine);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts the file with comments naming how to replay it (`replayArgs`: the
    // options that make the same run, such as the seed). False with a reason.
    bool Open(const std::filesystem::path& file, const std::string& replayArgs, std::string& error);
    // Ends the script: releases a held stick and waits out the session's tail.
    void Close();

private:
    struct Press {
        engine::PointerId id;
        engine::Vec2 at;  // canvas units
        int64_t us;
    };
    void Sample();
    void Line(int64_t atUs, const std::string& command, int64_t takesUs);

    engine::Engine& engine_;
    std::FILE* file_ = nullptr;
    int hook_ = 0;
    int64_t scriptUs_ = 0;  // where the replay will be when it reaches the next line
    engine::Vec2 stick_{0, 0};
    std::vector<Press> presses_;
};
