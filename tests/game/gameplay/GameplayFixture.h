#pragma once
// A stage in miniature for the player, the guards and their cones: a physics
// world, the managers (screen manager switched off, so no boot runs), a stage
// root with its LevelController, an exit with its destination, and watchers on
// everything the gameplay calls out to.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/CoreFixture.h"
#include "game/flow/UISTATE.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"
#include "game/services/ParticleManager.h"
#include "game/ui/UIGameplay.h"

class GameManager;
class LevelController;
class UIManager;
class EnemyMovement;
class FieldOfView;

namespace gameplaytest {

using namespace engine;

constexpr int PLAYER_LAYER = 8;
constexpr int OBSTACLE_LAYER = 9;
constexpr int PLAYER_MASK = 1 << PLAYER_LAYER;
constexpr int OBSTACLE_MASK = 1 << OBSTACLE_LAYER;

struct WatchHud : UIGameplay {
    int updates = 0;
    void UpdateUI() override { ++updates; }
};

struct WatchDoor : FinishDoor {
    int opened = 0;
    void SlightlyOpenDoor() override { ++opened; }
};

struct WatchParticles : ParticleManager {
    struct Request {
        std::string obj;
        Vec3 pos{0};
        float time = 0;
        Transform* parent = nullptr;
    };
    std::vector<Request> requests;
    void StartParticle(std::string_view obj, const Vec3& pos, float time, Transform* parent) override {
        requests.push_back({std::string(obj), pos, time, parent});
    }
};

struct WatchPlayer : PlayerController {
    int gameOvers = 0;
    void GameOver() override {
        ++gameOvers;
        PlayerController::GameOver();
    }
};

class GameplayTest : public coretest::CoreTest {
protected:
    PhysicsWorld* world = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    WatchHud* hud = nullptr;
    WatchParticles* particles = nullptr;
    GameObject* stageRoot = nullptr;
    LevelController* stage = nullptr;
    WatchDoor* door = nullptr;
    GameObject* destination = nullptr;
    // Screens applied through the screen manager, in order.
    std::vector<UISTATE> states;

    void SetUp() override;
    void TearDown() override;

    // The stage's player: a capsule on the player layer with a rigid body that
    // ignores gravity unless asked, a model child with an animator ("WalkSpeed";
    // states "Idle", "Win", "Lose") and an inactive finish arrow.
    WatchPlayer* MakePlayer(Vec3 position, float speed = 4.f);
    // A trigger box tagged `tag` under the stage.
    GameObject* Trigger(const std::string& tag, Vec3 position, Vec3 size = Vec3(1));
    // A solid box on the obstacle layer under the stage.
    GameObject* Wall(Vec3 position, Vec3 size);
    // A guard at `position` under the stage: kinematic capsule with a trigger
    // volume, an animator ("Walk", "Catch") and, at the pivot's height so tests
    // can aim exactly, a vision cone with a mesh holder and a translucent material.
    EnemyMovement* MakeGuard(Vec3 position, float viewRadius = 5.f, float viewAngle = 90.f);
    GameObject* Waypoint(Vec3 position);

    void SetStick(float h, float v);
    // One frame of exactly one fixed step.
    void Step(int n = 1) { Tick(n, 0.02); }
    int CountStates(UISTATE state) const;

    static std::shared_ptr<const AnimatorController> Controller(const char* json);
};

}  // namespace gameplaytest
