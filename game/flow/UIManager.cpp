#include "game/flow/UIManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/time/Engine.h"
#include "game/core/Chronos.h"
#include "game/core/LevelEvents.h"
#include "game/flow/GameManager.h"
#include "game/services/Vibration.h"
#include "game/ui/SkinPreview.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILose.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UITransition.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIWin.h"

ENGINE_REGISTER_COMPONENT(UIManager, r) {
    r.Field("canvas", &UIManager::canvas)
        .Field("loadingScreen", &UIManager::loadingScreen)
        .Field("CheatMoney", &UIManager::CheatMoney)
        .Field("currState", &UIManager::currState)
        .Field("canBuy", &UIManager::canBuy)
        .Field("skinPreview", &UIManager::skinPreview)
        .Field("winPreview", &UIManager::winPreview)
        .Field("losePreview", &UIManager::losePreview);
}

const char* UIStateName(UISTATE state) {
    auto i = static_cast<int32_t>(state);
    if (i < 0 || i >= static_cast<int32_t>(std::size(engine::EnumNames<UISTATE>::names))) return "unknown";
    return engine::EnumNames<UISTATE>::names[i];
}

namespace {

void Show(const engine::Ref<engine::GameObject>& screen, bool on) {
    if (screen) screen->SetActive(on);
}

int SkinUsed() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->SkinUsed() : 0;
}

}  // namespace

void UIManager::Awake() {
    LevelEvents& events = LevelEvents::Of(gameObject().scene());
    // Only the manager Instance hands out acts, should the scene hold two.
    levelFinishedId = events.levelFinished.AddListener([this](bool win) {
        if (Instance() == this) UIState(win ? UISTATE::WIN : UISTATE::LOSE, 0);
    });
    skinChangedId = events.skinChanged.AddListener([this](int skin) {
        if (Instance() == this && skinPreview) skinPreview->SetSkin(skin);
    });
}

void UIManager::OnSingletonDestroy() {
    if (LevelEvents* events = LevelEvents::Find(gameObject().scene())) {
        events->levelFinished.RemoveListener(levelFinishedId);
        events->skinChanged.RemoveListener(skinChangedId);
    }
}

void UIManager::Start() {
    Init();
}

void UIManager::Init() {
    StartCoroutine(Preload());
}

void UIManager::UIState(UISTATE state, float duration) {
    Show(raycast, true);
    engine::Ref<UIManager> self(this);
    Chronos::WaitOnRealtimeSecond(
        [self, state] {
            if (self) self->ApplyState(state);
        },
        duration);
}

void UIManager::ApplyState(UISTATE state) {
    switch (state) {
        case UISTATE::MENU:
            if (uiMenu) uiMenu->EnableUI();
            Show(loadingScreen, false);
            Show(leave, false);
            Show(mainMenu, true);
            Show(gameplay, false);
            Show(shop, false);
            Show(settings, false);
            Show(win, false);
            Show(lose, false);
            Show(pause, false);
            break;
        case UISTATE::LEAVE:
            Show(leave, true);
            break;
        case UISTATE::INGAME:
            if (uiGameplay) uiGameplay->EnableUI();
            engine::Time::SetTimeScale(1);
            Show(win, false);
            Show(lose, false);
            Show(mainMenu, false);
            Show(gameplay, true);
            Show(shop, false);
            break;
        case UISTATE::SETTINGS:
            Show(settings, true);
            break;
        case UISTATE::WIN:
            if (uiWin) uiWin->EnableUI();
            if (winPreview) winPreview->SetSkin(SkinUsed());
            engine::Time::SetTimeScale(1);
            Show(pause, false);
            Show(gameplay, false);
            Show(win, true);
            Show(lose, false);
            break;
        case UISTATE::LOSE:
            // Shown before its EnableUI, unlike the win screen.
            Show(lose, true);
            if (losePreview) losePreview->SetSkin(SkinUsed());
            if (uiLose) uiLose->EnableUI();
            engine::Time::SetTimeScale(1);
            Show(pause, false);
            Show(gameplay, false);
            Show(win, false);
            break;
        case UISTATE::SHOP:
            if (uiShop) uiShop->EnableUIShop();
            Show(shop, true);
            Show(mainMenu, false);
            break;
        case UISTATE::PAUSE:
            Show(pause, true);
            engine::Time::SetTimeScale(0);
            break;
        case UISTATE::TUTORIAL:
            if (uiTutorial) uiTutorial->EnableUI();
            Show(tutorial, true);
            Show(mainMenu, false);
            Show(win, false);
            Show(lose, false);
            break;
    }
    currState = state;
    Show(raycast, false);
    if (onStateApplied) onStateApplied(state);
}

void UIManager::Update() {
    if (!screensCreated || !engine::Input::GetBackDown()) return;
    if (raycast && raycast->activeSelf()) return;  // a change is pending
    switch (currState) {
        case UISTATE::MENU:
            Vibration::Vibrate(25);
            UIState(UISTATE::LEAVE, 0);
            break;
        case UISTATE::LEAVE:
            if (uiLeave) uiLeave->Cancel();
            break;
        case UISTATE::SETTINGS:
            if (uiSettings) uiSettings->Accept();
            break;
        default:
            break;
    }
}

void UIManager::StartTransition(bool loadStage, float delay) {
    Show(transition, true);
    if (uiTransition) uiTransition->StartCoroutine(uiTransition->StartTransitionRoutine(loadStage, delay));
}

void UIManager::StartTransition(float delay, bool loadStage) {
    Show(transition, true);
    if (uiTransition) uiTransition->StartCoroutine(uiTransition->StartTransitionRoutine(delay, loadStage));
}

void UIManager::RaycastTarget(bool act) {
    Show(raycast, act);
}

void UIManager::SetActiveTutorial(bool act) {
    if (act) Show(tutorial, true);
}
