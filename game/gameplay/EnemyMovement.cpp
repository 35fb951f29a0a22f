#include "game/gameplay/EnemyMovement.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/PlayerController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EnemyMovement, r) {
    r.Field("startingPosition", &EnemyMovement::startingPosition)
        .Field("rotateDuration", &EnemyMovement::rotateDuration)
        .Field("delay", &EnemyMovement::delay)
        .Field("isPingPong", &EnemyMovement::isPingPong)
        .Field("speedMultiplier", &EnemyMovement::speedMultiplier)
        .Field("destinationPoints", &EnemyMovement::destinationPoints)
        .Field("turnAngles", &EnemyMovement::turnAngles)
        .Field("trapIcon", &EnemyMovement::trapIcon)
        .Field("trapSpriteRenderer", &EnemyMovement::trapSpriteRenderer);
}

namespace {

// The icon's scale when the trap springs, its swell and the timing of its fade.
constexpr float TRAP_ICON_SCALE = 0.2f;
constexpr float TRAP_ICON_PUNCH = 0.3f;
constexpr float TRAP_ICON_PUNCH_DURATION = 0.2f;
constexpr int TRAP_ICON_VIBRATO = 10;
constexpr float TRAP_ICON_FADE_DELAY = 0.5f;
constexpr float TRAP_ICON_FADE_DURATION = 0.5f;

Tween FadeSprite(SpriteRenderer& sprite, float alpha, float duration) {
    SpriteRenderer* s = &sprite;  // the tween dies with the renderer, so a plain pointer is safe
    return Tween::Fade(
        TweenTarget(sprite), [s] { return s->GetColor(); }, [s](const Color& c) { s->SetColor(c); }, alpha,
        duration);
}

}  // namespace

void EnemyMovement::Start() {
    canMove = true;
    fov = gameObject().GetComponentInChildren<FieldOfView>();
    anim = gameObject().GetComponentInChildren<Animator>();
    if (destinationPoints.empty() && turnAngles.empty()) {
        canMove = false;
        return;
    }
    if (destinationPoints.empty()) {
        isStandingStill = true;
        transform().SetRotation(math::Euler(0, turnAngles[0], 0));
        incrementCounter = 1;
    } else {
        isStandingStill = false;
        startingIndex = 0;
        if (startingPosition)
            for (size_t i = 0; i < destinationPoints.size(); ++i)
                if (destinationPoints[i].get() == startingPosition.get()) {
                    startingIndex = static_cast<int>(i);
                    break;
                }
        // The start keeps the waypoint's height; the walks then go to height 0.
        if (GameObject* start = destinationPoints[static_cast<size_t>(startingIndex)].get())
            transform().SetPosition(start->transform().position());
        incrementCounter = startingIndex + 1;
    }
    Move();
}

int EnemyMovement::ActiveLength() const {
    return static_cast<int>(isStandingStill ? turnAngles.size() : destinationPoints.size());
}

void EnemyMovement::Move() {
    // Lists that break the rules (one heading, a start on the last waypoint) would
    // read past their end; wrap instead.
    const int length = ActiveLength();
    if (incrementCounter < 0 || incrementCounter >= length)
        incrementCounter = (incrementCounter % length + length) % length;
    if (!isStandingStill) {
        PatrolLeg();
        return;
    }
    const float heading = turnAngles[static_cast<size_t>(incrementCounter)];
    Tween::Rotate(transform(), Vec3(0, heading, 0), rotateDuration)
        .SetDelay(delay)
        .SetEase(Ease::IN_OUT_CUBIC)
        .OnStart([this] { SetWalk(true); })
        .OnComplete([this] {
            SetWalk(false);
            NextStep();
        });
}

void EnemyMovement::PatrolLeg() {
    GameObject* waypoint = destinationPoints[static_cast<size_t>(incrementCounter)].get();
    if (!waypoint) return;  // a waypoint gone from the stage ends the patrol where it is
    const Vec3 w = waypoint->transform().position();
    legTarget = Vec3(w.x, 0, w.z);
    const Vec3 here = transform().position();
    travelDuration = glm::distance(here, legTarget) / speedMultiplier;
    // Turn about the vertical only: aim at the waypoint as seen at the guard's own height.
    Tween::LookAt(transform(), Vec3(legTarget.x, here.y, legTarget.z), rotateDuration, math::UP)
        .SetDelay(delay)
        .SetEase(Ease::IN_OUT_CUBIC)
        .OnStart([this] { SetWalk(true); })
        .OnComplete([this] {
            SetWalk(false);
            WalkLeg();
        });
}

void EnemyMovement::WalkLeg() {
    Tween::Move(transform(), legTarget, travelDuration)
        .SetDelay(delay)
        .SetEase(Ease::LINEAR)
        .OnStart([this] { SetWalk(true); })
        .OnComplete([this] { ArriveAtWaypoint(); });
}

void EnemyMovement::ArriveAtWaypoint() {
    SetWalk(false);
    const size_t i = static_cast<size_t>(incrementCounter);
    if (turnAngles.size() == destinationPoints.size() && turnAngles[i] > -1) {
        Tween::Rotate(transform(), Vec3(0, turnAngles[i], 0), rotateDuration).OnComplete([this] {
            NextStep();
        });
        return;
    }
    NextStep();
}

void EnemyMovement::NextStep() {
    IncrementCounter();
    Move();
}

void EnemyMovement::IncrementCounter() {
    const int length = ActiveLength();
    if (isPingPong) {
        if (incrementCounter >= length - 1)
            increment = -1;
        else if (incrementCounter == 0)
            increment = 1;
        incrementCounter += increment;
    } else {
        incrementCounter += increment;
        if (incrementCounter >= length) incrementCounter = 0;
    }
}

void EnemyMovement::Update() {
    if (!fov || !fov->isOnPov || dokilled) return;
    dokilled = true;
    Tween::Kill(transform());
    if (PlayerController* player = PlayerController::OfStage())
        FaceAndCatch(player->transform().position());
    else if (anim)
        anim->SetBool("Catch", true);
}

void EnemyMovement::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    Tween::Kill(transform());
    FaceAndCatch(collision.gameObject->transform().position());
}

void EnemyMovement::FaceAndCatch(const Vec3& playerPosition) {
    const Vec3 here = transform().position();
    Tween::LookAt(transform(), Vec3(playerPosition.x, here.y, playerPosition.z), FACE_PLAYER_DURATION,
                  math::UP);
    if (anim) anim->SetBool("Catch", true);
}

void EnemyMovement::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Trap")) return;
    if (!isStandingStill && canMove) return;  // a patrol walks over raised traps
    SpringTrap();
}

void EnemyMovement::SpringTrap() {
    Tween::Kill(transform());
    if (trapIcon) Tween::Scale(trapIcon->transform(), TRAP_ICON_SCALE, 0);
    if (trapSpriteRenderer) FadeSprite(*trapSpriteRenderer, 1, 0);
    if (trapIcon) {
        trapIcon->SetActive(true);
        Tween::PunchScale(trapIcon->transform(), Vec3(TRAP_ICON_PUNCH), TRAP_ICON_PUNCH_DURATION,
                          TRAP_ICON_VIBRATO, 1);
    }
    if (trapSpriteRenderer)
        FadeSprite(*trapSpriteRenderer, 0, TRAP_ICON_FADE_DURATION)
            .SetDelay(TRAP_ICON_FADE_DELAY)
            .SetEase(Ease::LINEAR)
            .OnComplete([this] {
                if (trapIcon) trapIcon->SetActive(false);
            });
}

void EnemyMovement::SetWalk(bool walking) {
    if (anim) anim->SetBool("Walk", walking);
}

void EnemyMovement::OnDestroy() {
    Tween::Kill(transform());
}
