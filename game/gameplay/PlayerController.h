#pragma once
// The stage's player character (one per stage template; the stage's
// LevelController finds it and publishes it as GameManager's Player).
//
// While GameManager's IsGameplay is set it turns the joystick's "Horizontal" and
// "Vertical" into a heading relative to the main camera's yaw and a horizontal
// velocity of `rb` at the full `speed` (the vertical velocity is the physics
// engine's), and puts the character back to height 0 should it end a frame above.
// The trigger volumes it enters decide the rest, by their tag: "Collectible" (a
// coin: 100 coins, hidden), "Key" (one key per entry), "DoorBlock" (the closed
// exit: the refusal sound), "Finish" (the open exit: walk in, win).
//
// Keys from pick-ups and floor buttons add up in AddKeyCount; the key that makes
// `totalNumberOfKeys` opens the exit and shows `finishArrow`. A cone that sees the
// character calls GameOver, maybe many times; GameManager finishes a level once.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
class GameObject;
class ObjectTemplate;
class Rigidbody;
}  // namespace engine

class PlayerController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PlayerController";
    // Coins a coin pick-up is worth.
    static constexpr int COIN_VALUE = 100;
    // The walk into the open exit: seconds, and the height of the point walked to.
    static constexpr float FINISH_WALK_DURATION = 1.2f;
    static constexpr float FINISH_WALK_HEIGHT = 0.5f;

    float speed = 0;                              // ground speed, units per second
    engine::Ref<engine::GameObject> finishArrow;  // shown with the last key, hidden at the exit
    // One character model per skin; the index is the skin number.
    std::vector<engine::ObjectTemplate*> playerSkins;
    engine::Ref<engine::Animator> playerAnimator;  // of the model shown now
    engine::Ref<engine::Rigidbody> rb;
    int totalNumberOfKeys = 0;  // keys that open the exit
    bool isMoving = false;      // the joystick is off centre (the wind zones read it)

    // The player of the stage loaded now (GameManager's LevelController), or none.
    static PlayerController* OfStage();

    // Replaces the model by a copy of playerSkins[skinID]. Virtual so the game
    // flow's tests can watch the calls.
    virtual void ChangeSkin(int skinID);
    // Caught: the "Lose" pose, standing still, and the level lost (once). Virtual
    // so tests can count the cones' calls.
    virtual void GameOver();
    // One more key (a pick-up or a floor button); the last one opens the exit.
    void AddKeyCount();
    // The smoke puff of a stride, left where it was made (the walk animation asks).
    void PlayParticleSmoke();

    int keys() const { return keyCount; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Move();
    void EnterFinish();

    // The heading's running angular velocity (degrees per second), carried from
    // frame to frame by the smooth-damp.
    float turnSmooth = 0.125f;
    int keyCount = 0;
};
