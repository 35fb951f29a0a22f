#include "game/gameplay/CameraMovement.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CameraMovement, r) {
    r.Field("offset", &CameraMovement::offset).Field("isFollow", &CameraMovement::isFollow);
}

void CameraMovement::Start() {
    startingPos_ = transform().position();
    startingRot_ = transform().eulerAngles();
}

void CameraMovement::FixedUpdate() {
    if (!isFollow) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsGameplay()) return;
    const Transform* player = gm->Player();
    if (!player) return;
    const Vec3 from = transform().position();
    transform().SetPosition(from + (player->position() + offset - from) * FOLLOW_FRACTION);
}

void CameraMovement::ResetPosition() {
    transform().SetPosition(startingPos_);
    transform().SetEulerAngles(startingRot_);
}

void CameraMovement::NextCamera() {
    GameManager* gm = GameManager::Instance();
    if (const Transform* player = gm ? gm->Player() : nullptr)
        transform().SetPosition(player->position() + offset);
}

void CameraMovement::CameraRotation() {
    Tween::Rotate(transform(), PLAY_ROTATION, PLAY_ROTATION_SECONDS).SetDelay(PLAY_ROTATION_DELAY);
}
