#include "game/gameplay/EscapeButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/services/ParticleManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EscapeButton, r) {
    r.Field("isPressed", &EscapeButton::isPressed)
        .Field("isTrapButton", &EscapeButton::isTrapButton)
        .Field("trap", &EscapeButton::trap)
        .Field("pressedButton", &EscapeButton::pressedButton)
        .Field("pressedButtonHitbox", &EscapeButton::pressedButtonHitbox)
        .Field("pressedButtonMeshRenderer", &EscapeButton::pressedButtonMeshRenderer)
        .Field("secondMaterial", &EscapeButton::secondMaterial)
        .Field("firstMaterial", &EscapeButton::firstMaterial);
}

namespace {

void Play(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

}  // namespace

void EscapeButton::Start() {
    if (isPressed) MoveCap(CAP_PRESSED_Y, secondMaterial, false, false);
}

void EscapeButton::OnTriggerEnter(Collider& other) {
    const GameObject& go = other.gameObject();
    if (!go.CompareTag("Player") && !go.CompareTag("Obstacle")) return;
    if (isTrapButton)
        Toggle();
    else if (!isPressed)
        PressKey();
}

void EscapeButton::PressKey() {
    isPressed = true;
    Play(SFX::SWITCHON);
    if (GameManager* gm = GameManager::Instance())
        if (::LevelController* stage = gm->LevelController())
            if (stage->playerControl) stage->playerControl->AddKeyCount();
    Sparkle("CheckpointBlue");
    if (pressedButtonHitbox) pressedButtonHitbox->SetActive(false);
    MoveCap(CAP_PRESSED_Y, secondMaterial, false, false);
}

void EscapeButton::Toggle() {
    isPressed = !isPressed;
    Play(isPressed ? SFX::SWITCHOFF : SFX::SWITCHON);
    Sparkle("CheckpointPink");
    if (isPressed)
        MoveCap(CAP_PRESSED_Y, secondMaterial, true, true);
    else
        MoveCap(CAP_RELEASED_Y, firstMaterial, true, false);
}

void EscapeButton::MoveCap(float height, Material* material, bool moveTrap, bool raise) {
    if (!pressedButton) return;
    Ref<EscapeButton> self(this);
    Tween::MoveY(pressedButton->transform(), height, CAP_SECONDS)
        .OnComplete([self, material, moveTrap, raise] {
            if (!self) return;
            if (self->pressedButtonMeshRenderer) self->pressedButtonMeshRenderer->SetSharedMaterial(material);
            if (moveTrap) self->ActivateTrap(raise);
        });
}

void EscapeButton::Sparkle(const char* effect) {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->StartParticle(effect, transform().position(), 0, transform().parent());
}

void EscapeButton::ActivateTrap(bool activate) {
    if (!trap) return;
    Tween::MoveY(trap->transform(), activate ? TRAP_RAISED_Y : TRAP_LOWERED_Y, TRAP_SECONDS)
        .SetEase(Ease::OUT_CUBIC);
}
