#include "game/gameplay/IslandRotation.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/CameraMovement.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(IslandRotation, r) {
    r.Field("m_RotationPower", &IslandRotation::m_RotationPower).Field("isRotate", &IslandRotation::isRotate);
}

namespace {

void SetFollow(bool follow) {
    if (GameManager* gm = GameManager::Instance())
        if (gm->camMovement) gm->camMovement->isFollow = follow;
}

}  // namespace

void IslandRotation::Start() {
    initialRotation_ = transform().eulerAngles();
    isRotate = true;
}

void IslandRotation::Update() {
    if (isRotate) transform().Rotate(math::UP, m_RotationPower * Time::deltaTime());
}

void IslandRotation::OnLevelLoad() {
    isRotate = true;
    SetFollow(false);
}

void IslandRotation::OnGameStart() {
    Tween::Rotate(transform(), initialRotation_, TURN_BACK_SECONDS).OnComplete([] { SetFollow(true); });
    isRotate = false;
}
