#pragma once
// The screen manager: starts the game and owns every screen.
//
// On its first frame it runs the boot sequence (UIManagerBoot.cpp): every screen
// is created from "Prefabs/UI/<name>" under the canvas while the loading bar
// fills, the sounds and the saved record are loaded and the first level is
// started, then the loading screen closes, the menu shows and the music starts.
//
// From then on every change of screen goes through UIState: the input blocker
// (`raycast`) goes up at once and the change is applied after the given delay of
// real time, so changes also complete while the game is paused. Each applied
// change lowers the blocker; two overlapping requests each apply their own state.
//
// A screen whose template was missing leaves its fields empty; every step that
// would touch it is skipped and the game goes on.
#include <functional>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/core/SingletonComponent.h"
#include "game/flow/UISTATE.h"

class UILoading;
class UIMenu;
class UIGameplay;
class UILeave;
class UIWin;
class UILose;
class UITransition;
class UISettings;
class UIPause;
class UIShop;
class UITutorial;
class SkinPreview;

class UIManager : public SingletonComponent<UIManager> {
public:
    static constexpr const char* TYPE_NAME = "UIManager";

    // ---- Set on the scene object ----
    engine::Ref<engine::GameObject> canvas;         // parent of every screen
    engine::Ref<engine::GameObject> loadingScreen;  // may be left empty: then loaded at boot

    // ---- Screens, filled by the boot ----
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> gameplay;
    engine::Ref<engine::GameObject> leave;
    engine::Ref<engine::GameObject> win;
    engine::Ref<engine::GameObject> lose;
    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> settings;
    engine::Ref<engine::GameObject> raycast;  // the input blocker, up while a change is pending
    engine::Ref<engine::GameObject> transition;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> pause;

    int CheatMoney = 0;  // set on the scene object; nothing reads it

    engine::Ref<UILoading> uiLoading;
    engine::Ref<UIMenu> uiMenu;
    engine::Ref<UIGameplay> uiGameplay;
    engine::Ref<UILeave> uiLeave;
    engine::Ref<UIWin> uiWin;
    engine::Ref<UILose> uiLose;
    engine::Ref<UITransition> uiTransition;
    engine::Ref<UISettings> uiSettings;
    engine::Ref<UIPause> uiPause;
    engine::Ref<UIShop> uiShop;
    engine::Ref<UITutorial> uiTutorial;

    // The state last applied (MENU until the first change, also during the boot).
    // The pause screen's resume writes INGAME here directly.
    UISTATE currState = UISTATE::MENU;
    bool canBuy = false;  // nothing reads it

    // ---- Set on the scene object ----
    engine::Ref<SkinPreview> skinPreview;  // menu and shop
    engine::Ref<SkinPreview> winPreview;
    engine::Ref<SkinPreview> losePreview;

    // Told after each state has been applied (tools and tests watch the flow here).
    std::function<void(UISTATE)> onStateApplied;

    // Requests a change of screen, applied after `duration` seconds of real time.
    // The blocker is up when this returns; the change itself is never applied
    // inside this call, even for a zero duration.
    void UIState(UISTATE state, float duration);

    // The play transition: cover, reload the level with next = loadStage, then
    // the tutorial or play. (Result screens: continue on win, retry on lose.)
    void StartTransition(bool loadStage, float delay);
    // The menu transition: the same, ending at the menu. The order of the
    // arguments is what tells the two apart.
    void StartTransition(float delay, bool loadStage);

    // Shows (true) or hides (false) the input blocker.
    void RaycastTarget(bool act);
    // True activates the tutorial screen; false does nothing.
    void SetActiveTutorial(bool act);
    // Nothing to do: the shop redraws its prices itself.
    void UpdateShopPrice() {}
    // Starts the boot sequence (the first frame does this by itself).
    void Init();

    // Listens to the level's notifications: a finished level shows WIN or LOSE
    // (UIState(..., 0)), a skin change dresses the menu's preview.
    void Awake() override;
    void Start() override;
    void Update() override;

    // The boot sequence (UIManagerBoot.cpp).
    engine::Routine Preload();

protected:
    void OnSingletonDestroy() override;

private:
    // What a pending change does when its delay is over.
    void ApplyState(UISTATE state);
    // One screen template under the canvas into `field`; waits until it is loaded.
    engine::Routine LoadScreen(const char* name, engine::Ref<engine::GameObject>* field, bool active);
    void AddLoadingBar(float value);

    // The back key needs the blocker and the leave screen, which the boot creates.
    bool screensCreated = false;
    int levelFinishedId = 0;  // listener ids in the level's events
    int skinChangedId = 0;
};
