#pragma once
// The second step of a run: what the engine runs on. The asset root, the saved
// game's store, the run's random seed, and (unless headless without a picture)
// SDL and the window or offscreen surface. Held for the whole run and dropped
// after the engine: SDL goes last, after the window and the store.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/GlDriverWarmUp.h"
#include "engine/platform/SdlSession.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "game/app/AppPlan.h"

class AppDevices {
public:
    AppDevices() = default;
    AppDevices(const AppDevices&) = delete;
    AppDevices& operator=(const AppDevices&) = delete;

    // Opens everything `plan` needs and seeds engine::Random. A visible window:
    // the GL driver loads and the saved game opens (a first run creates it on
    // disk, with a synced write) while the window opens, so none of them holds up
    // the first frame alone. False with the exit code in `exitCode` when the
    // window cannot open (the window said why, and how to run headless).
    bool Open(const CommandLine& options, const AppPlan& plan, const char* argv0, int& exitCode);

    // Null when headless without a picture.
    engine::Window* window() const { return window_.get(); }
    uint64_t seed() const { return seed_; }

private:
    using OpenedStore = std::pair<std::unique_ptr<engine::Prefs>, std::vector<engine::LogCapture::Line>>;
    void InstallStore();

    std::optional<engine::GlDriverWarmUp> driverWarmUp_;
    std::future<OpenedStore> storeOpening_;
    std::optional<engine::SdlSession> sdl_;
    std::unique_ptr<engine::Window> window_;
    std::optional<engine::PrefsScope> store_;
    uint64_t seed_ = 0;
};
