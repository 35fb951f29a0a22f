#pragma once
// A 1080 x 1920 canvas over the build's asset folder (the fonts and the sprite atlas
// the tools made), for the benchmarks that build UI. Quiet: the log goes nowhere.
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace bench {

inline engine::GameObject* MakeCanvas() {
    engine::Log::SetStderrEnabled(false);
    // The build's asset folder sits beside the benchmark's folder.
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    engine::AssetStore::SetRoot(exe.parent_path().parent_path() / "assets");
    engine::UI::SetScreenSize(1080, 1920);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

}  // namespace bench
