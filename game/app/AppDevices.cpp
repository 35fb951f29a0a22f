#include "game/app/AppDevices.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "game/app/AppCodes.h"
#include "game/core/Const.h"

namespace {

// Headless runs never touch the player's own save unless a folder is named;
// neither does --start-level, which would overwrite it.
std::unique_ptr<engine::Prefs> OpenStore(const CommandLine& o, const AppPlan& plan) {
    if (!o.dataDir.empty()) return engine::Prefs::Open(o.dataDir);
    if (plan.headless || plan.startLevel > 0) return engine::Prefs::InMemory();
    return engine::Prefs::OpenDefault();
}

uint64_t SeedFor(const CommandLine& o, bool headless) {
    if (o.seed) return *o.seed;
    if (headless) return DEFAULT_HEADLESS_SEED;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// --stage: the designer's stage file stands in for the stage of the level
// played, read and checked now; false after the loader's warning.
bool PutStageFile(const CommandLine& o, int level) {
    if (o.stageFile.empty()) return true;
    if (level < 1 || level > Const::TOTAL_LEVEL) {
        std::fprintf(stderr,
                     "tiptoe: --stage needs the level it stands for (--start-level or --solve, 1 to %d)\n",
                     Const::TOTAL_LEVEL);
        return false;
    }
    std::ifstream in(o.stageFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "tiptoe: cannot read %s\n", o.stageFile.string().c_str());
        return false;
    }
    // Named without its extension, as the loader names the files it reads.
    std::filesystem::path named = o.stageFile.parent_path() / o.stageFile.stem();
    auto stage = engine::ObjectTemplate::Parse(named.string(), text.str());
    if (!stage) {
        std::fprintf(stderr, "tiptoe: the stage file %s is malformed (the warning above says where)\n",
                     o.stageFile.string().c_str());
        return false;
    }
    engine::AssetStore::Put(std::string(Const::STAGE_PATH) + std::to_string(level), std::move(stage));
    return true;
}

}  // namespace

void AppDevices::InstallStore() {
    if (!storeOpening_.valid()) return;
    auto [opened, lines] = storeOpening_.get();
    engine::LogHold::Replay(lines);
    store_.emplace(std::move(opened));
}

bool AppDevices::Open(const CommandLine& o, const AppPlan& plan, const char* argv0, int& exitCode) {
#if !defined(TIPTOE_NO_THREADS)
    if (!plan.headless) {
        driverWarmUp_.emplace();
        storeOpening_ = std::async(std::launch::async, [&o, &plan] {
            engine::LogHold hold;
            std::unique_ptr<engine::Prefs> opened = OpenStore(o, plan);
            return OpenedStore{std::move(opened), hold.Take()};
        });
    }
#endif
    engine::AssetStore::SetRoot(o.assetsDir.empty() ? engine::AssetStore::DefaultRoot(argv0) : o.assetsDir);
    if (!PutStageFile(o, plan.startLevel)) {
        InstallStore();
        exitCode = EXIT_BAD_ARGUMENTS;
        return false;
    }
    // Headless, or no helper thread in this build: opened here and now.
    if (!storeOpening_.valid()) store_.emplace(OpenStore(o, plan));
    seed_ = SeedFor(o, plan.headless);
    engine::Random::Seed(seed_);

    if (!plan.headless || plan.offscreen) {
        sdl_.emplace();
        engine::WindowConfig config;
        config.offscreen = plan.headless;
        if (o.width > 0) {
            config.width = o.width;
            config.height = o.height;
        }
        window_ = engine::Window::Open(config);
        if (driverWarmUp_) driverWarmUp_->Finish();
        if (!window_) {
            InstallStore();  // its lines are part of the run's story
            exitCode = EXIT_NO_WINDOW;
            return false;
        }
    }
    InstallStore();
    return true;
}
