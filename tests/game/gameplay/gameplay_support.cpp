#include <nlohmann/json.hpp>

#include "GameplayFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"

namespace gameplaytest {

namespace {
const char* PLAYER_CONTROLLER = R"({"parameters": {"WalkSpeed": 0.0},
    "states": [{"name": "Idle"}, {"name": "Win"}, {"name": "Lose"}]})";
const char* GUARD_CONTROLLER = R"({"parameters": {"Walk": false, "Catch": false},
    "states": [{"name": "Idle"}]})";
constexpr int ENEMY_LAYER = 10;

Material& ConeMaterial() {
    static Material m = [] {
        Material c;
        c.name = "Cone";
        c.blend = BlendMode::ALPHA;
        c.lit = false;
        c.color = Color(1, 1, 0.6f, 0.4f);
        return c;
    }();
    return m;
}
}  // namespace

std::shared_ptr<const AnimatorController> GameplayTest::Controller(const char* json) {
    return AnimatorController::FromJson(nlohmann::json::parse(json));
}

void GameplayTest::SetUp() {
    engine.headless = true;
    engine.SetPhysics(std::make_unique<PhysicsWorld>());
    world = PhysicsWorld::Find();

    GameObject* managers = GameObject::Create("Managers");
    gm = managers->AddComponent<GameManager>();
    particles = managers->AddComponent<WatchParticles>();
    ui = managers->AddComponent<UIManager>();
    ui->SetEnabled(false);  // its first frame would boot the whole game
    ui->onStateApplied = [this](UISTATE state) { states.push_back(state); };
    hud = GameObject::Create("Gameplay")->AddComponent<WatchHud>();
    ui->uiGameplay = hud;

    stageRoot = GameObject::Create("Stage");
    stage = stageRoot->AddComponent<LevelController>();
    GameObject* exit = GameObject::Create("Exit", &stageRoot->transform());
    door = exit->AddComponent<WatchDoor>();
    destination = GameObject::Create("Destination", &exit->transform());
    destination->transform().SetPosition({6, 0, 8});
    door->finishDestination = destination;
    stage->finishDoor = door;
    gm->SetLevelController(stage);
    gm->SetIsGameplay(true);
}

void GameplayTest::TearDown() {
    Input::Reset();
    CoreTest::TearDown();
}

WatchPlayer* GameplayTest::MakePlayer(Vec3 position, float speed) {
    GameObject* go = GameObject::Create("Player", &stageRoot->transform());
    go->tag = "Player";
    go->layer = PLAYER_LAYER;
    go->transform().SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    capsule->friction = 0;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    auto* player = go->AddComponent<WatchPlayer>();
    player->speed = speed;
    player->rb = rb;
    GameObject* model = GameObject::Create("Model", &go->transform());
    auto* anim = model->AddComponent<Animator>();
    anim->SetController(Controller(PLAYER_CONTROLLER));
    player->playerAnimator = anim;
    GameObject* arrow = GameObject::Create("FinishArrow", &go->transform());
    arrow->SetActive(false);
    player->finishArrow = arrow;
    stage->playerControl = player;
    return player;
}

GameObject* GameplayTest::Trigger(const std::string& tag, Vec3 position, Vec3 size) {
    GameObject* go = GameObject::Create(tag, &stageRoot->transform());
    go->tag = tag;
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
}

GameObject* GameplayTest::Wall(Vec3 position, Vec3 size) {
    GameObject* go = GameObject::Create("Wall", &stageRoot->transform());
    go->layer = OBSTACLE_LAYER;
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

GameObject* GameplayTest::Waypoint(Vec3 position) {
    GameObject* go = GameObject::Create("Waypoint", &stageRoot->transform());
    go->transform().SetPosition(position);
    return go;
}

EnemyMovement* GameplayTest::MakeGuard(Vec3 position, float viewRadius, float viewAngle) {
    GameObject* go = GameObject::Create("Guard", &stageRoot->transform());
    go->layer = ENEMY_LAYER;
    go->transform().SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.45f;
    capsule->height = 2.f;
    capsule->center = {0, 1.f, 0};
    go->AddComponent<SphereCollider>()->isTrigger = true;
    go->AddComponent<Rigidbody>()->isKinematic = true;
    auto* guard = go->AddComponent<EnemyMovement>();
    guard->rotateDuration = 0.5f;
    guard->delay = 0.5f;
    guard->speedMultiplier = 2.f;

    GameObject* model = GameObject::Create("Model", &go->transform());
    model->AddComponent<Animator>()->SetController(Controller(GUARD_CONTROLLER));

    auto* fov = go->AddComponent<FieldOfView>();
    fov->viewRadius = viewRadius;
    fov->viewAngle = viewAngle;
    fov->meshResolution = 0.5f;
    fov->targetMask = PLAYER_MASK;
    fov->obstacleMask = OBSTACLE_MASK;
    GameObject* cone = GameObject::Create("Cone", &go->transform());
    fov->viewMeshFilter = cone->AddComponent<MeshFilter>();
    cone->AddComponent<MeshRenderer>()->SetSharedMaterial(&ConeMaterial());

    GameObject* icon = GameObject::Create("TrapIcon", &go->transform());
    guard->trapSpriteRenderer = icon->AddComponent<SpriteRenderer>();
    icon->SetActive(false);
    guard->trapIcon = icon;
    return guard;
}

void GameplayTest::SetStick(float h, float v) {
    Input::SetVirtualAxis("Horizontal", "Test", h);
    Input::SetVirtualAxis("Vertical", "Test", v);
}

int GameplayTest::CountStates(UISTATE state) const {
    int n = 0;
    for (const auto& s : states) n += s == state;
    return n;
}

}  // namespace gameplaytest
