#include "game/gameplay/PlayerController.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"
#include "game/core/DevLog.h"
#include "game/core/LevelEvents.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/FinishDoor.h"
#include "game/services/AudioManager.h"
#include "game/services/ParticleManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlayerController, r) {
    r.Field("speed", &PlayerController::speed)
        .Field("finishArrow", &PlayerController::finishArrow)
        .Field("playerSkins", &PlayerController::playerSkins)
        .Field("playerAnimator", &PlayerController::playerAnimator)
        .Field("rb", &PlayerController::rb)
        .Field("totalNumberOfKeys", &PlayerController::totalNumberOfKeys)
        .Field("isMoving", &PlayerController::isMoving);
}

namespace {

// A critically damped spring from `current` towards `target` (both degrees, the
// shortest way round), with no speed limit; never overshoots the target.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime) {
    if (!(deltaTime > 0)) return current;  // a frozen frame turns nothing (and divides by nothing)
    target = current + math::DeltaAngle(current, target);
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {
        output = target;
        currentVelocity = (output - target) / deltaTime;
    }
    return output;
}

Vec3 Normalized(const Vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0);
}

GameManager* Manager() {
    return GameManager::Instance();
}

::LevelController* Stage() {
    GameManager* gm = Manager();
    return gm ? gm->LevelController() : nullptr;
}

void PlaySfx(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

}  // namespace

PlayerController* PlayerController::OfStage() {
    ::LevelController* stage = Stage();
    return stage ? stage->playerControl.get() : nullptr;
}

void PlayerController::Start() {
    keyCount = 0;
}

void PlayerController::Update() {
    GameManager* gm = Manager();
    if (!gm || !gm->IsGameplay()) return;
    Move();
}

void PlayerController::Move() {
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    const Vec3 input(h, 0, v);
    if (playerAnimator)
        playerAnimator->SetFloat("WalkSpeed", h == 0 && v == 0 ? 0.f : glm::length(Normalized(input)));

    if (glm::dot(input, input) < 1e-10f) {
        if (rb) rb->SetVelocity({0, rb->velocity().y, 0});
        isMoving = false;
    } else {
        const Vec3 n = Normalized(input);
        float cameraYaw = 0;
        if (Camera* cam = Camera::main()) cameraYaw = cam->transform().eulerAngles().y;
        const float targetAngle = std::atan2(n.x, n.z) * math::RAD2DEG + cameraYaw;
        // The smoothing time is the frame itself, so the heading closes most of the
        // gap within a frame or two whatever the frame rate.
        const float dt = Time::deltaTime();
        const float yaw = SmoothDampAngle(transform().eulerAngles().y, targetAngle, turnSmooth, dt, dt);
        transform().SetRotation(math::Euler(0, yaw, 0));
        // The walk follows the stick at once; only the body's heading lags behind.
        const float a = targetAngle * math::DEG2RAD;
        if (rb) rb->SetVelocity({std::sin(a) * speed, rb->velocity().y, std::cos(a) * speed});
        isMoving = true;
    }

    const Vec3 p = transform().position();
    if (p.y > 0) transform().SetPosition({p.x, 0, p.z});
}

void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag("Collectible")) {
        PlaySfx(SFX::BUY);
        if (GameManager* gm = Manager()) gm->SetTempMoney(SaturatingAdd(gm->TempMoney(), COIN_VALUE));
        go.SetActive(false);
        PlaySfx(SFX::ACCEPT);
        if (ParticleManager* particles = ParticleManager::Instance())
            particles->StartParticle("BeamupCloudYellow", transform().position(), 0, &transform());
    } else if (go.CompareTag("Key")) {
        AddKeyCount();
    } else if (go.CompareTag("DoorBlock")) {
        PlaySfx(SFX::DECLINE);
    } else if (go.CompareTag("Finish")) {
        EnterFinish();
    }
}

void PlayerController::EnterFinish() {
    if (finishArrow) finishArrow->SetActive(false);
    ::LevelController* stage = Stage();
    FinishDoor* door = stage ? stage->finishDoor.get() : nullptr;
    if (door && door->finishDestination) {
        const Vec3 destination = door->finishDestination->transform().position();
        const Vec3 walkTarget(destination.x, FINISH_WALK_HEIGHT, destination.z);
        transform().LookAt(walkTarget);
        // The walk is the tween's alone: a velocity left from the last step of play
        // would carry the body on past the destination once the tween ends.
        if (rb) rb->SetVelocity({0, rb->velocity().y, 0});
        Tween::Move(transform(), walkTarget, FINISH_WALK_DURATION).SetEase(Ease::LINEAR).OnComplete([this] {
            if (playerAnimator) playerAnimator->Play("Win");
        });
    }
    if (GameManager* gm = Manager()) gm->FinishGame(true);
}

void PlayerController::AddKeyCount() {
    ++keyCount;
    if (GameManager* gm = Manager()) gm->SetKeycount(keyCount);
    LevelEvents::Of(gameObject().scene()).keysCounted.Invoke(keyCount);  // the HUD redraws its keys
    if (keyCount == totalNumberOfKeys) {
        ::LevelController* stage = Stage();
        if (stage && stage->finishDoor) stage->finishDoor->SlightlyOpenDoor();
        if (finishArrow) finishArrow->SetActive(true);
    }
}

void PlayerController::GameOver() {
    if (playerAnimator) playerAnimator->Play("Lose");
    isMoving = false;
    if (rb) rb->SetVelocity({0, rb->velocity().y, 0});
    if (GameManager* gm = Manager()) gm->FinishGame(false);
}

void PlayerController::ChangeSkin(int skinID) {
    if (skinID < 0 || skinID >= static_cast<int>(playerSkins.size()) ||
        !playerSkins[static_cast<size_t>(skinID)]) {
        DevLog::LogWarning("PlayerController: no model for skin " + std::to_string(skinID) + " on \"" +
                           gameObject().name + "\"; the model shown stays");
        return;
    }
    // The model is a child; an animator on the character itself is not a model to drop.
    if (playerAnimator && &playerAnimator->gameObject() != &gameObject())
        Destroy(&playerAnimator->gameObject());
    GameObject* model = Instantiate(*playerSkins[static_cast<size_t>(skinID)], &transform());
    playerAnimator = model ? model->GetComponent<Animator>() : nullptr;
}

void PlayerController::PlayParticleSmoke() {
    ::LevelController* stage = Stage();
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->StartParticle("SmokeCircleBright", transform().position(), 1,
                                 stage ? &stage->transform() : nullptr);
}
