#include "game/services/PlayerParticles.h"

#include "engine/anim/ComponentMethods.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/PlayerController.h"

ENGINE_REGISTER_COMPONENT(PlayerParticles, r) {}
ENGINE_REGISTER_METHODS(PlayerParticles, m) {
    m.Method("PlayParticleSmoke", &PlayerParticles::PlayParticleSmoke);
}

void PlayerParticles::PlayParticleSmoke() {
    GameManager* gm = GameManager::Instance();
    ::LevelController* stage = gm ? gm->LevelController() : nullptr;
    if (stage && stage->playerControl) stage->playerControl->PlayParticleSmoke();
}
