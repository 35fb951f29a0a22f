#pragma once
// A designer's shortcut in the window build: F5 reads the current stage again
// from disk, with the pieces, models, sceneries, effects, materials and
// animations it is made of, and loads it anew the way the game loads a level.
// During play the play transition brings it back straight into play; on any
// other screen the menu transition brings it back under the menu. While the
// game is paused the key waits for the pause to end (a level load runs on
// physics steps, which the pause stops).
//
// F6 does the same and then solves the stage in the background (`tiptoe
// --solve`, docs/solver.md): the diagnostics panel (F3) comes up with the
// verdict and the difficulty when the search is done.
//
// The shell adds one to the scene in the window build only; headless runs and
// phones have no such key.
#include <filesystem>
#include <memory>

#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"

class SolveJob;

class StageReloader : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "StageReloader";

    // The folders read again. Screens ("Prefabs/UI/") are left alone: they are
    // made once at boot and live on.
    static constexpr const char* RELOADED_FOLDERS[] = {
        "Prefabs/Stages/", "Prefabs/Pieces/", "Prefabs/Skins/", "Prefabs/Models/", "Prefabs/Environment/",
        "Prefabs/VFX/",    "Materials/",      "Animations/",    "Sprites/World/"};

    engine::KeyCode key = engine::KeyCode::F5;
    engine::KeyCode solveKey = engine::KeyCode::F6;
    std::filesystem::path stageFile;  // --stage: the draft the solver is given too

    StageReloader();
    ~StageReloader() override;

    // Forgets the cached content and reloads the level; false (with a log line)
    // while paused or with no game to reload.
    bool Reload();
    // Reloads, then solves the level in the background.
    bool ReloadAndSolve();

    void Update() override;

private:
    std::unique_ptr<SolveJob> job_;
    int solvingLevel_ = 0;
};
