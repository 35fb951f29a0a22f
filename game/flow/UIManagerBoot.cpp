// The boot sequence of UIManager: the screens in a fixed order while the loading
// bar fills, then the sounds, the saved record and the first level, then the menu.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/routine/Routine.h"
#include "game/core/Const.h"
#include "game/core/PreLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILose.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UITransition.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIWin.h"

engine::Routine UIManager::LoadScreen(const char* name, engine::Ref<engine::GameObject>* field, bool active) {
    engine::Transform* parent = canvas ? &canvas->transform() : nullptr;
    co_await PreLoader::Load(
        std::string(Const::UI_PATH) + name, [field](engine::GameObject* copy) { *field = copy; }, parent,
        active);
}

void UIManager::AddLoadingBar(float value) {
    if (uiLoading) uiLoading->AddLoadingBar(value);
}

engine::Routine UIManager::Preload() {
    if (!loadingScreen)
        co_await LoadScreen("Loading", &loadingScreen, true);
    else
        loadingScreen->SetActive(true);

    uiLoading = PreLoader::Get<UILoading>(loadingScreen);
    AddLoadingBar(0.1f);
    co_await LoadScreen("MainMenu", &mainMenu, false);

    // Drawn over the menu, which now comes after it under the canvas.
    if (loadingScreen) loadingScreen->transform().SetAsLastSibling();
    co_await LoadScreen("Gameplay", &gameplay, false);
    co_await LoadScreen("Tutorial", &tutorial, false);
    co_await LoadScreen("Pause", &pause, false);

    AddLoadingBar(0.1f);
    co_await LoadScreen("Shop", &shop, false);
    co_await LoadScreen("Settings", &settings, false);
    co_await LoadScreen("Win", &win, false);
    co_await LoadScreen("Lose", &lose, false);

    AddLoadingBar(0.1f);
    co_await LoadScreen("Leave", &leave, false);
    co_await LoadScreen("Transition", &transition, false);
    co_await LoadScreen("Raycast", &raycast, false);
    screensCreated = true;

    AddLoadingBar(0.1f);
    uiMenu = PreLoader::Get<UIMenu>(mainMenu);
    uiGameplay = PreLoader::Get<UIGameplay>(gameplay);
    uiLeave = PreLoader::Get<UILeave>(leave);
    uiWin = PreLoader::Get<UIWin>(win);
    uiPause = PreLoader::Get<UIPause>(pause);
    uiLose = PreLoader::Get<UILose>(lose);
    uiTutorial = PreLoader::Get<UITutorial>(tutorial);
    AddLoadingBar(0.1f);
    uiShop = PreLoader::Get<UIShop>(shop);
    uiSettings = PreLoader::Get<UISettings>(settings);
    uiTransition = PreLoader::Get<UITransition>(transition);
    AddLoadingBar(0.1f);
    co_await engine::WaitForFixedUpdate();

    AddLoadingBar(0.3f);
    co_await engine::WaitForFixedUpdate();

    if (AudioManager* audio = AudioManager::Instance()) co_await audio->Preload();
    if (GameManager* game = GameManager::Instance()) co_await game->Preload();

    if (uiSettings) uiSettings->Init();
    if (uiShop) uiShop->Init();
    AddLoadingBar(0.1f);
    co_await engine::WaitForSeconds(1);

    if (uiLoading) uiLoading->FadeAnimation();
    UIState(UISTATE::MENU, 0.4f);
    co_await engine::WaitForSeconds(0.4);

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(BGM::BGM);
    engine::Memory::ReleaseFree();  // what loading used and let go
    // Once more when the menu has opened: its first frames had the GL driver build
    // the shaders it draws with (all of them on a first run, with no shader cache),
    // and the heap that took is free again.
    co_await engine::WaitForSecondsRealtime(1.5);
    engine::Memory::ReleaseFree();
    co_await engine::WaitForSecondsRealtime(0.5);
    engine::Log::Info("memory at the menu: " + engine::Memory::Describe(engine::Memory::Measure()));
}
