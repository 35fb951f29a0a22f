#pragma once
// A designer's shortcut in the window build: F5 reads the current stage again
// from disk, with the pieces, models, sceneries, effects, materials and
// animations it is made of, and loads it anew the way the game loads a level.
// During play the play transition brings it back straight into play; on any
// other screen the menu transition brings it back under the menu. While the
// game is paused the key waits for the pause to end (a level load runs on
// physics steps, which the pause stops).
//
// The shell adds one to the scene in the window build only; headless runs and
// phones have no such key.
#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"

class StageReloader : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "StageReloader";

    // The folders read again. Screens ("Prefabs/UI/") are left alone: they are
    // made once at boot and live on.
    static constexpr const char* RELOADED_FOLDERS[] = {
        "Prefabs/Stages/", "Prefabs/Pieces/", "Prefabs/Skins/", "Prefabs/Models/", "Prefabs/Environment/",
        "Prefabs/VFX/",    "Materials/",      "Animations/",    "Sprites/World/"};

    engine::KeyCode key = engine::KeyCode::F5;

    // Forgets the cached content and reloads the level; false (with a log line)
    // while paused or with no game to reload.
    bool Reload();

    void Update() override;
};
