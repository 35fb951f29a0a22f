/*
 * Takes the game from menu to play in one call, skipping an island, level, door or camera rig that
 * is absent, but it needs the GameManager and UIManager instances to exist already.
 */
#include "game/ui/StartPlay.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/IslandRotation.h"

void StartPlayFromMenu() {
    GameManager* gm = GameManager::Instance();
    if (IslandRotation* island = gm->islandRotation.get()) island->OnGameStart();
    gm->SetIsGameplay(true);
    if (LevelController* level = gm->LevelController())
        if (FinishDoor* door = level->finishDoor.get()) door->ActivateDoor();
    if (CameraMovement* rig = gm->camMovement.get()) rig->CameraRotation();
    UIManager::Instance()->UIState(UISTATE::INGAME, 0);
}
