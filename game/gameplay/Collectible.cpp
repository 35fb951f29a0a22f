#include "game/gameplay/Collectible.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Collectible, r) {
    r.Field("isBounce", &Collectible::isBounce)
        .Field("duration", &Collectible::duration)
        .Field("addVector", &Collectible::addVector)
        .Field("easeType", &Collectible::easeType)
        .Field("isRotate", &Collectible::isRotate)
        .Field("Xaxis", &Collectible::Xaxis)
        .Field("Yaxis", &Collectible::Yaxis)
        .Field("Zaxis", &Collectible::Zaxis)
        .Field("m_RotationPower", &Collectible::m_RotationPower)
        .Field("m_OtherDirection", &Collectible::m_OtherDirection);
}

void Collectible::Start() {
    if (m_OtherDirection) m_RotationPower = -m_RotationPower;
    if (isBounce)
        Tween::BlendableMoveBy(transform(), addVector, duration)
            .SetLoops(-1, LoopType::YOYO)
            .SetEase(easeType);
}

void Collectible::Update() {
    if (!isRotate) return;
    const float degrees = m_RotationPower * Time::deltaTime();
    if (Xaxis) transform().Rotate(math::RIGHT, degrees);
    if (Yaxis) transform().Rotate(math::UP, degrees);
    if (Zaxis) transform().Rotate(math::FORWARD, degrees);
}

void Collectible::OnDestroy() {
    Tween::Kill(transform());
}
