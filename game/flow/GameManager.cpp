#include "game/flow/GameManager.h"

#include <cmath>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Engine.h"
#include "game/core/Const.h"
#include "game/core/DevLog.h"
#include "game/core/LevelEvents.h"
#include "game/core/Saturating.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/IslandRotation.h"
#include "game/services/AnalyticsSdk.h"

ENGINE_REGISTER_COMPONENT(GameManager, r) {
    r.Field("cam", &GameManager::cam)
        .Field("camMovement", &GameManager::camMovement)
        .Field("islandRotation", &GameManager::islandRotation)
        .Field("objectParent", &GameManager::objectParent)
        .Field("isTesting", &GameManager::isTesting)
        .Field("testStage", &GameManager::testStage)
        .Field("height", &GameManager::height)
        .Field("skybox", &GameManager::skybox);
}

::LevelController* GameManager::LevelController() const {
    return levelController.get();
}
void GameManager::SetLevelController(::LevelController* controller) {
    levelController = controller;
}
engine::Transform* GameManager::Player() const {
    return player ? &player->transform() : nullptr;
}
void GameManager::SetPlayer(engine::Transform* value) {
    player = value ? &value->gameObject() : nullptr;
}

int GameManager::SeasonIndex(int level) {
    // A floor remainder, so that even a damaged record with level 0 or below gives 0..2.
    int inCycle = ((level - 1) % 15 + 15) % 15;
    return inCycle / 5;
}

float GameManager::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    return 2.f * std::atan(std::tan(hFOVInDeg * 0.017453292f * 0.5f) / aspectRatio) * 57.29578f;
}

void GameManager::Awake() {
    AnalyticsSdk::Current().Initialize();
}

void GameManager::Start() {
    if (cam) cam->fieldOfView = CalcVertivalFOV(height, cam->aspect());
}

engine::Routine GameManager::Preload() {
    engine::Application::SetTargetFrameRate(60);
    // Multi-touch stays on: the engine has no switch for it (docs/flow.md).
    engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
    LoadSavedProgress();
    StartCoroutine(LoadLevel(true));
    co_await engine::WaitForFixedUpdate();
}

namespace {

// A template copied under `parent`, or none after a warning when it is missing.
engine::GameObject* Create(const std::string& path, engine::GameObject* parent) {
    const auto* t = engine::AssetStore::Load<engine::ObjectTemplate>(path);
    if (!t) {
        DevLog::LogWarning("This Path: " + path + " may not be found, therefore return null");
        return nullptr;
    }
    return engine::Instantiate(*t, parent ? &parent->transform() : nullptr);
}

}  // namespace

engine::Routine GameManager::LoadLevel(bool next) {
    keycount = 0;
    if (next && camMovement) camMovement->ResetPosition();
    isGameplay = false;
    SetTempMoney(0);
    // The stage root carries the LevelController: with it goes everything of the stage.
    if (environment) engine::Destroy(environment.get());
    int stage = Level();
    if (stage > Const::TOTAL_LEVEL) stage = engine::Random::Range(1, Const::TOTAL_LEVEL + 1);
    co_await engine::WaitForFixedUpdate();

    std::string stagePath = Const::STAGE_PATH + std::to_string(stage);
    DevLog::LogWarning(stagePath);
    environment = Create(stagePath, objectParent.get());
    co_await engine::WaitForFixedUpdate();

    levelController = environment ? environment->GetComponent<::LevelController>() : nullptr;
    int season = SeasonIndex(Level());
    environmentBackGround =
        environment ? Create(Const::ENVIRONMENT_PATH + std::to_string(season), environment.get()) : nullptr;
    if (season < static_cast<int>(skybox.size()) && skybox[season])
        engine::RenderSettings::SetSkybox(skybox[season]);
    if (levelController) levelController->Init();
    if (islandRotation) islandRotation->OnLevelLoad();
    co_await engine::WaitForFixedUpdate();

    if (!next && camMovement) camMovement->NextCamera();
    co_await engine::WaitForFixedUpdate();
    engine::Memory::ReleaseFree();  // the old stage is gone by now
}

LevelEvents& GameManager::Events() {
    return LevelEvents::Of(gameObject().scene());
}

void GameManager::SetTempMoney(int value) {
    if (value == tempMoney) return;
    tempMoney = value;
    Events().coinsChanged.Invoke(tempMoney);
}

void GameManager::SetIsGameplay(bool value) {
    if (value && !isGameplay) StartCoroutine(ReportMemoryInPlay());
    isGameplay = value;
}

engine::Routine GameManager::ReportMemoryInPlay() {
    // By then the play's first frames have built what they draw with.
    co_await engine::WaitForSecondsRealtime(2);
    if (isGameplay)
        engine::Log::Info("memory in play: " + engine::Memory::Describe(engine::Memory::Measure()));
}

void GameManager::FinishGame(bool win) {
    if (!isGameplay) return;
    isGameplay = false;
    if (IFinishGame) StopCoroutine(IFinishGame);
    IFinishGame = StartCoroutine(FinishGameRoutine(win));
}

engine::Routine GameManager::FinishGameRoutine(bool win) {
    if (win) {
        SetTempMoney(SaturatingAdd(tempMoney, engine::Random::Range(WIN_BONUS_MIN, WIN_BONUS_MAX + 1)));
        co_await engine::WaitForSeconds(WIN_SCREEN_DELAY);
        Events().levelFinished.Invoke(true);  // the screen manager shows WIN
        AddLatestLevel();
    } else {
        Events().levelFinished.Invoke(false);  // and LOSE
    }
}
