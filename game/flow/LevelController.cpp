#include "game/flow/LevelController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/core/LevelEvents.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"

ENGINE_REGISTER_COMPONENT(LevelController, r) {}

void LevelController::Init() {
    playerControl = gameObject().GetComponentInChildren<PlayerController>();
    finishDoor = gameObject().GetComponentInChildren<FinishDoor>();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetPlayer(playerControl ? &playerControl->transform() : nullptr);
    ChangeCharacter(gm->SkinUsed());
}

void LevelController::ChangeCharacter(int skinId) {
    if (playerControl) playerControl->ChangeSkin(skinId);
    LevelEvents::Of(gameObject().scene()).skinChanged.Invoke(skinId);  // the menu's preview follows
}
