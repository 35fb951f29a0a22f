#pragma once
// A fresh engine per test, ticked with a fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/time/Engine.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // keeps stderr quiet and lets tests read the log
    engine::Engine engine;

    engine::Scene& scene() { return engine.scene(); }
    void Tick(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    // Ticks until `seconds` of real time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Tick(frames, dt);
    }
};

}  // namespace enginetest
