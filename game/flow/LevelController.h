#pragma once
// At the root of every stage template: finds the stage's player and exit when the
// level load sets the stage up, and dresses the player in the equipped skin.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class PlayerController;
class FinishDoor;

class LevelController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "LevelController";

    engine::Ref<PlayerController> playerControl;  // found by Init
    engine::Ref<FinishDoor> finishDoor;           // found by Init

    // The first active player and exit in the stage; the player becomes
    // GameManager's Player and wears the saved skin. Called by the level load.
    void Init();
    // Skin `skinId` on the player; the level's skinChanged tells the menu's preview
    // (the shop calls this too).
    void ChangeCharacter(int skinId);
};
