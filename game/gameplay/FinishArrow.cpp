#include "game/gameplay/FinishArrow.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/FinishDoor.h"

ENGINE_REGISTER_COMPONENT(FinishArrow, r) {}

void FinishArrow::Update() {
    GameManager* gm = GameManager::Instance();
    ::LevelController* stage = gm ? gm->LevelController() : nullptr;
    if (!stage || !stage->finishDoor) return;
    transform().LookAt(stage->finishDoor->transform().position());
}
