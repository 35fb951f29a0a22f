#pragma once
// A stress stage for the gameplay benchmarks: the player walking circles inside a
// walled yard, guards around it (the first three in four on patrol, the rest turning on the
// spot), each with its vision cone searching every 0.2 s and redrawn every frame,
// 84 obstacle boxes (the yard's four walls and 80 more), coins and keys. A frame is
// one Tick of 0.02 s, so it holds exactly one physics step.
#include <algorithm>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"

namespace stress {

using namespace engine;

constexpr int PLAYER = 8, OBSTACLE = 9, ENEMY = 10, TRIGGERS = 11, GROUND = 12;
constexpr int WALLS = 80;
constexpr float FRAME = 0.02f;

struct StressStage {
    Engine engine;
    Material cone;
    std::shared_ptr<const AnimatorController> guardController, playerController;
    std::vector<FieldOfView*> cones;
    PlayerController* player = nullptr;
    GameManager* gm = nullptr;
    double t = 0;
    uint32_t seed = 2024;

    float Rand(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    // A point on the stage outside the player's yard.
    Vec3 Outside() {
        for (;;) {
            Vec3 p{Rand(-22, 22), 0, Rand(-22, 22)};
            if (std::fabs(p.x) > 6 || std::fabs(p.z) > 6) return p;
        }
    }
    // Guards walk through walls: none may patrol into the yard, where the player is.
    static Vec3 OutOfYard(Vec3 p) {
        constexpr float EDGE = 5.f;
        if (std::fabs(p.x) >= EDGE || std::fabs(p.z) >= EDGE) return p;
        if (std::fabs(p.x) > std::fabs(p.z))
            p.x = std::copysign(EDGE, p.x);
        else
            p.z = std::copysign(EDGE, p.z);
        return p;
    }
    GameObject* Box(const char* name, Transform* parent, Vec3 pos, Vec3 size, int layer, bool trigger) {
        GameObject* go = GameObject::Create(name, parent);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return go;
    }

    // `guards` guards, the first three in four of them on patrol.
    explicit StressStage(int guards) {
        Log::SetStderrEnabled(false);
        engine.headless = true;
        engine.SetPhysics(std::make_unique<PhysicsWorld>());
        cone.blend = BlendMode::ALPHA;
        cone.lit = false;
        cone.color = Color(1, 1, 0.6f, 0.4f);
        guardController = AnimatorController::FromJson(nlohmann::json::parse(
            R"({"parameters": {"Walk": false, "Catch": false}, "states": [{"name": "Idle"}]})"));
        playerController = AnimatorController::FromJson(nlohmann::json::parse(
            R"({"parameters": {"WalkSpeed": 0.0}, "states": [{"name": "Idle"}, {"name": "Win"}, {"name": "Lose"}]})"));

        GameObject* managers = GameObject::Create("Managers");
        gm = managers->AddComponent<GameManager>();
        managers->AddComponent<UIManager>()->SetEnabled(false);
        GameObject* root = GameObject::Create("Stage");
        Transform* stage = &root->transform();
        auto* level = root->AddComponent<LevelController>();
        gm->SetLevelController(level);
        gm->SetIsGameplay(true);
        Physics::CreateGround(25, GROUND, stage);

        // The yard: the player walks inside, seen by no one through its walls.
        Box("Yard", stage, {0, 1.5f, 4}, {8.4f, 3, 0.4f}, OBSTACLE, false);
        Box("Yard", stage, {0, 1.5f, -4}, {8.4f, 3, 0.4f}, OBSTACLE, false);
        Box("Yard", stage, {4, 1.5f, 0}, {0.4f, 3, 8.4f}, OBSTACLE, false);
        Box("Yard", stage, {-4, 1.5f, 0}, {0.4f, 3, 8.4f}, OBSTACLE, false);
        for (int i = 0; i < WALLS; ++i) {
            GameObject* wall = Box("Wall", stage, Outside() + Vec3(0, 1, 0),
                                   {Rand(0.5f, 3), 2, Rand(0.5f, 3)}, OBSTACLE, false);
            wall->transform().SetRotation(math::Euler(0, Rand(0, 90), 0));
        }
        for (int i = 0; i < 10; ++i)
            Box("Coin", stage, Outside() + Vec3(0, 0.5f, 0), Vec3(0.6f), TRIGGERS, true)->tag = "Collectible";
        for (int i = 0; i < 3; ++i)
            Box("Key", stage, Outside() + Vec3(0, 0.5f, 0), Vec3(0.6f), TRIGGERS, true)->tag = "Key";

        GameObject* exit = GameObject::Create("Exit", stage);
        level->finishDoor = exit->AddComponent<FinishDoor>();

        GameObject* p = GameObject::Create("Player", stage);
        p->tag = "Player";
        p->layer = PLAYER;
        p->transform().SetPosition({1.5f, 0, 0});
        auto* capsule = p->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        capsule->friction = 0;
        auto* rb = p->AddComponent<Rigidbody>();
        rb->freezeRotationX = rb->freezeRotationZ = true;
        rb->interpolate = true;
        player = p->AddComponent<PlayerController>();
        player->speed = 3;
        player->rb = rb;
        player->totalNumberOfKeys = 3;
        GameObject* model = GameObject::Create("Model", &p->transform());
        auto* anim = model->AddComponent<Animator>();
        anim->SetController(playerController);
        player->playerAnimator = anim;
        level->playerControl = player;

        for (int g = 0; g < guards; ++g) AddGuard(stage, g < guards * 3 / 4);
        // Settle: bodies on the ground, every guard a few legs into its chain, every
        // buffer at its working size.
        for (int i = 0; i < 1500; ++i) Frame();
    }

    void AddGuard(Transform* stage, bool patrol) {
        Vec3 home = Outside();
        GameObject* go = GameObject::Create("Guard", stage);
        go->layer = ENEMY;
        go->transform().SetPosition(home);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = 0.45f;
        capsule->height = 2;
        capsule->center = {0, 1, 0};
        go->AddComponent<SphereCollider>()->isTrigger = true;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* guard = go->AddComponent<EnemyMovement>();
        guard->rotateDuration = 0.4f;
        guard->delay = 0.3f;
        guard->speedMultiplier = 2.5f;
        guard->isPingPong = (cones.size() % 2) == 0;
        if (patrol) {
            int n = 2 + static_cast<int>(cones.size() % 3);
            for (int k = 0; k < n; ++k) {
                GameObject* w = GameObject::Create("Waypoint", stage);
                w->transform().SetPosition(OutOfYard(home + Vec3(Rand(-4, 4), 0, Rand(-4, 4))));
                guard->destinationPoints.push_back(w);
                guard->turnAngles.push_back(k % 2 ? Rand(0, 360) : -1.f);
            }
        } else {
            guard->turnAngles = {0, 90, 180, 270};
        }
        GameObject* model = GameObject::Create("Model", &go->transform());
        model->AddComponent<Animator>()->SetController(guardController);
        GameObject* eye = GameObject::Create("Eye", &go->transform());
        eye->transform().SetLocalPosition({0, 1.2f, 0});
        auto* fov = eye->AddComponent<FieldOfView>();
        fov->viewRadius = 6;
        fov->viewAngle = 90;
        fov->meshResolution = 0.5f;
        fov->targetMask = Physics::LayerMask(PLAYER);
        fov->obstacleMask = Physics::LayerMask(OBSTACLE);
        fov->viewMeshFilter = eye->AddComponent<MeshFilter>();
        eye->AddComponent<MeshRenderer>()->SetSharedMaterial(&cone);
        GameObject* icon = GameObject::Create("TrapIcon", &go->transform());
        guard->trapSpriteRenderer = icon->AddComponent<SpriteRenderer>();
        guard->trapIcon = icon;
        icon->SetActive(false);
        cones.push_back(fov);
    }

    void Frame() {
        t += FRAME;
        // The stick goes round once every three seconds: the player walks circles in the yard.
        float a = static_cast<float>(t) * 2.1f;
        Input::SetVirtualAxis("Horizontal", "Bench", std::cos(a));
        Input::SetVirtualAxis("Vertical", "Bench", std::sin(a));
        engine.Tick(FRAME);
    }
};

}  // namespace stress
