#include "game/flow/LevelController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/SkinPreview.h"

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
    if (UIManager* ui = UIManager::Instance())
        if (ui->skinPreview) ui->skinPreview->SetSkin(skinId);
}
