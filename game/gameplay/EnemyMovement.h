#pragma once
// A guard. With waypoints (`destinationPoints`) it patrols: for each leg it
// waits `delay`, turns to face the next waypoint over `rotateDuration`, waits
// `delay` again and walks there at `speedMultiplier` units per second (always to
// height 0), then turns to that waypoint's heading in `turnAngles` when the lists
// are as long as each other and the heading is above -1. Without waypoints it
// stands and turns through `turnAngles`, waiting `delay` before each turn.
// `isPingPong` walks the list back and forth instead of round.
//
// Every step is a tween on the guard's transform started by the completion of
// the last, so killing the transform's tweens ends the chain for good. That
// happens when its vision cone first sees someone, each time the player bumps
// into it (it then turns to face the player in 0.1 s and raises "Catch"), and
// when a trap reaches a standing guard (which then shows `trapIcon` for about a
// second). Losing is the cone's business, not the guard's.
//
// The lists are level data and nothing here checks them beyond staying inside
// them: a patrol needs two waypoints, a standing guard two headings.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class FieldOfView;

class EnemyMovement : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "EnemyMovement";
    // Seconds of the turn towards the player when catching.
    static constexpr float FACE_PLAYER_DURATION = 0.1f;

    engine::Ref<engine::GameObject> startingPosition;                // waypoint to start on; none: the first
    float rotateDuration = 0;                                        // seconds of every turn
    float delay = 0;                                                 // pause before each turn and each walk
    bool isPingPong = false;                                         // back and forth instead of a loop
    float speedMultiplier = 0;                                       // walking speed, units per second
    std::vector<engine::Ref<engine::GameObject>> destinationPoints;  // the patrol's waypoints
    // Headings in degrees: a standing guard's turns, or one per waypoint of a
    // patrol (-1 or below: no turn there).
    std::vector<float> turnAngles;
    engine::Ref<engine::GameObject> trapIcon;                // shown while the trap reaction plays
    engine::Ref<engine::SpriteRenderer> trapSpriteRenderer;  // the icon's sprite, faded out

    // Read-outs for tests and tools.
    bool standingStill() const { return isStandingStill; }
    bool movable() const { return canMove; }
    int targetIndex() const { return incrementCounter; }
    float legDuration() const { return travelDuration; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void Move();
    void PatrolLeg();
    void WalkLeg();
    void ArriveAtWaypoint();
    void NextStep();
    void IncrementCounter();
    void FaceAndCatch(const engine::Vec3& playerPosition);
    void SpringTrap();
    void SetWalk(bool walking);
    int ActiveLength() const;

    bool isStandingStill = false;
    int startingIndex = 0;
    int incrementCounter = 0;
    float travelDuration = 0;
    bool canMove = false;
    engine::Ref<FieldOfView> fov;
    engine::Ref<engine::Animator> anim;
    bool dokilled = false;
    int increment = 1;
    // Where the current leg ends, kept here so the tween callbacks capture no more
    // than `this` (and so allocate nothing).
    engine::Vec3 legTarget{0};
};
