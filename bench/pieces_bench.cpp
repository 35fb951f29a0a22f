// Stage pieces per frame (spinning and bobbing pick-ups, bodies in wind, the
// camera rig following the player, signs facing the camera, the exit arrow), and
// one effect request from the call to its copy being gone again.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/Collectible.h"
#include "game/gameplay/FaceCam.h"
#include "game/gameplay/FinishArrow.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/WindFan.h"
#include "game/gameplay/Windable.h"
#include "game/services/ParticleManager.h"

using namespace engine;

namespace {

// `n` pick-ups, n/10 crates in one wind zone and n/10 facing signs, with the rig
// following a player and the arrow pointing at the exit.
void BM_StagePiecesFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    PrefsScope prefs;
    Engine e;
    e.SetPhysics(std::make_unique<PhysicsWorld>());
    const int n = static_cast<int>(state.range(0));
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* stage = GameObject::Create("Stage");
    auto* level = stage->AddComponent<LevelController>();
    gm->SetLevelController(level);
    GameObject* exit = GameObject::Create("Exit", &stage->transform());
    exit->transform().SetPosition({0, 0, 30});
    level->finishDoor = exit->AddComponent<FinishDoor>();
    GameObject* player = GameObject::Create("Player", &stage->transform());
    GameObject::Create("Arrow", &player->transform())->AddComponent<FinishArrow>();
    gm->SetPlayer(&player->transform());
    gm->SetIsGameplay(true);
    GameObject* rig = GameObject::Create("CameraRig");
    auto* follow = rig->AddComponent<CameraMovement>();
    follow->offset = {0, 16, -14};
    follow->isFollow = true;
    GameObject::Create("Main Camera", &rig->transform())->AddComponent<Camera>()->gameObject().tag =
        "MainCamera";

    for (int i = 0; i < n; ++i) {
        GameObject* coin = GameObject::Create("Coin", &stage->transform());
        coin->transform().SetPosition({float(i % 20), 0.5f, float(i / 20)});
        auto* c = coin->AddComponent<Collectible>();
        c->isBounce = c->isRotate = c->Yaxis = true;
        c->duration = 0.6f;
        c->addVector = {0, 0.25f, 0};
    }
    GameObject* zone = GameObject::Create("Wind", &stage->transform());
    zone->tag = "Wind";
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {200, 4, 200};
    auto* fan = zone->AddComponent<WindFan>();
    fan->parent = zone;
    fan->strength = 0.5f;
    for (int i = 0; i < n / 10; ++i) {
        GameObject* crate = GameObject::Create("Crate", &stage->transform());
        crate->transform().SetPosition({float(i % 10) * 2, 0.5f, float(i / 10) * 2});
        crate->AddComponent<SphereCollider>()->radius = 0.4f;
        crate->AddComponent<Rigidbody>()->useGravity = false;
        crate->AddComponent<Windable>();
        GameObject* sign = GameObject::Create("Sign", &stage->transform());
        sign->transform().SetPosition({float(i % 10) * 2, 2, float(i / 10) * 2});
        sign->AddComponent<FaceCam>();
    }
    for (int i = 0; i < 10; ++i) e.Tick(1.0 / 60);
    long before = benchalloc::count;
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        player->transform().SetPosition({x, 0, 0});
        e.Tick(1.0 / 60);
    }
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * (n + n / 5 + 2));
}
BENCHMARK(BM_StagePiecesFrame)->Arg(100)->Arg(1000);

// One smoke puff: the request, the load through the store (cached), the copy under
// the stage, its removal one second of game time later.
void BM_EffectRequest(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    std::filesystem::path previous = AssetStore::Root();
    AssetStore::ClearCache();
    AssetStore::SetRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
    {
        Engine e;
        auto* particles = GameObject::Create("ParticleManager")->AddComponent<ParticleManager>();
        GameObject* stage = GameObject::Create("Stage");
        for (auto _ : state) {
            particles->StartParticle("SmokeCircleBright", Vec3{1, 0, 1}, 1, &stage->transform());
            for (int i = 0; i < 54; ++i) e.Tick(0.02);  // 1.08 s: made, shown, gone
        }
        state.SetItemsProcessed(state.iterations());
    }
    AssetStore::ClearCache();
    AssetStore::SetRoot(previous);
}
BENCHMARK(BM_EffectRequest);

}  // namespace
