#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/ui/UILoading.h"

using namespace engine;
using flowtest::FlowTest;

namespace {

// The boot's own steps, without the loads of the first level and the watchers' other calls.
std::vector<std::string> BootSteps(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.starts_with("load Prefabs/UI/") || e.starts_with("load Audio/") || e.starts_with("bar ") ||
            e.ends_with(".Init hidden") || e == "Loading.FadeAnimation" || e.starts_with("state ") ||
            e == "MainMenu.EnableUI hidden")
            out.push_back(e);
    return out;
}

}  // namespace

TEST_F(FlowTest, BootRunsItsStepsInOrderAndTheBarAddsUpToOne) {
    Boot();
    std::vector<std::string> expected = {"load Prefabs/UI/Loading",
                                         "bar 0.1",
                                         "load Prefabs/UI/MainMenu",
                                         "load Prefabs/UI/Gameplay",
                                         "load Prefabs/UI/Tutorial",
                                         "load Prefabs/UI/Pause",
                                         "bar 0.1",
                                         "load Prefabs/UI/Shop",
                                         "load Prefabs/UI/Settings",
                                         "load Prefabs/UI/Win",
                                         "load Prefabs/UI/Lose",
                                         "bar 0.1",
                                         "load Prefabs/UI/Leave",
                                         "load Prefabs/UI/Transition",
                                         "load Prefabs/UI/Raycast",
                                         "bar 0.1",
                                         "bar 0.1",
                                         "bar 0.1",
                                         "bar 0.3"};
    for (const char* clip : {"Accept", "Buy", "Coin", "Decline", "Win", "Lose", "SwitchOn", "SwitchOff"})
        expected.push_back(std::string("load Audio/SFX/") + clip);
    expected.push_back("load Audio/BGM/BGM");
    for (const char* e : {"Settings.Init hidden", "Shop.Init hidden", "bar 0.1", "Loading.FadeAnimation",
                          "MainMenu.EnableUI hidden", "state MENU"})
        expected.push_back(e);
    std::vector<std::string> steps = BootSteps(events);
    EXPECT_EQ(steps, expected);
    for (size_t i = 0; i < steps.size(); ++i)
        if (i >= expected.size() || steps[i] != expected[i]) {
            ADD_FAILURE() << "first difference at " << i << ": " << steps[i];
            break;
        }
    // The music starts in the frame the menu comes (both wait 0.4 s after the close).
    EXPECT_EQ(Count("bgm BGM"), 1);
    EXPECT_GT(IndexOf("bgm BGM"), IndexOf("Loading.FadeAnimation"));
    ASSERT_TRUE(ui->uiLoading);
    EXPECT_NEAR(ui->uiLoading->currValue(), 1.0f, 1e-6f);
    // The first level is loaded behind the menu.
    ASSERT_NE(gm->LevelController(), nullptr);
    EXPECT_EQ(gm->LevelController()->gameObject().name, "Stage1");
}

TEST_F(FlowTest, BootLeavesEveryScreenUnderTheCanvasHiddenButTheMenu) {
    Boot();
    Ref<GameObject> screens[] = {ui->mainMenu, ui->gameplay,   ui->tutorial, ui->pause,
                                 ui->shop,     ui->settings,   ui->win,      ui->lose,
                                 ui->leave,    ui->transition, ui->raycast};
    for (size_t i = 0; i < std::size(screens); ++i) {
        ASSERT_NE(screens[i], nullptr) << flowtest::SCREENS[i];
        EXPECT_EQ(screens[i]->name, flowtest::SCREENS[i]);
        EXPECT_EQ(screens[i]->transform().parent(), &canvas->transform()) << flowtest::SCREENS[i];
        EXPECT_EQ(screens[i]->activeSelf(), screens[i] == ui->mainMenu.get()) << flowtest::SCREENS[i];
    }
    EXPECT_FALSE(ui->loadingScreen->activeSelf());
    // Moved behind the menu so it is drawn over it; the later screens come after it.
    EXPECT_EQ(ui->loadingScreen->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    EXPECT_TRUE(ui->uiMenu && ui->uiGameplay && ui->uiLeave && ui->uiWin && ui->uiLose && ui->uiPause &&
                ui->uiShop && ui->uiSettings && ui->uiTutorial && ui->uiTransition);
}

TEST_F(FlowTest, TheMenuComesPointFourSecondsAfterTheLoadingScreenCloses) {
    BuildScene();
    ASSERT_TRUE(RunUntil("Loading.FadeAnimation"));
    double closed = Time::unscaledTime();
    EXPECT_EQ(ui->currState, UISTATE::MENU);  // also while booting
    EXPECT_TRUE(ui->raycast->activeSelf());   // the MENU change is pending
    ASSERT_TRUE(RunUntil("state MENU"));
    EXPECT_NEAR(Time::unscaledTime() - closed, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(ui->raycast->activeSelf());
    RunFor(0.05);
    EXPECT_EQ(Count("bgm BGM"), 1);
    // The loading screen's "Close" has run its 0.67 s by the time the menu is there or soon after.
    RunFor(0.3);
    EXPECT_FALSE(ui->loadingScreen->activeSelf());
}

TEST_F(FlowTest, ALoadingScreenOnTheSceneIsUsedAsItIs) {
    BuildScene(/*withLoadingScreen=*/true);
    GameObject* placed = ui->loadingScreen.get();
    Tick();
    EXPECT_TRUE(placed->activeSelf());  // activated at once, nothing loaded for it
    Boot();
    EXPECT_EQ(Count("load Prefabs/UI/Loading"), 0);
    EXPECT_EQ(ui->loadingScreen.get(), placed);
    EXPECT_EQ(Matching("bar ").size(), 8u);
    EXPECT_FALSE(placed->activeSelf());
}

TEST_F(FlowTest, AMissingScreenTemplateLeavesItsFieldEmptyAndTheBootGoesOn) {
    Remove("Prefabs/UI/Shop.json");
    Boot();
    EXPECT_EQ(
        log.Count(LogLevel::WARNING, "This Path: Prefabs/UI/Shop may not be found, therefore return null"),
        1);
    EXPECT_FALSE(ui->shop);
    EXPECT_FALSE(ui->uiShop);
    EXPECT_EQ(Count("Shop.Init hidden"), 0);
    EXPECT_TRUE(ui->settings);  // the screens after it are there
    EXPECT_EQ(Count("state MENU"), 1);
    Apply(UISTATE::SHOP);  // a state whose screen is missing still applies
    EXPECT_EQ(ui->currState, UISTATE::SHOP);
    EXPECT_FALSE(ui->mainMenu->activeSelf());
}

TEST_F(FlowTest, WithoutTheBlockerOrTheLoadingScreenTheBootStillEnds) {
    Remove("Prefabs/UI/Raycast.json");
    Remove("Prefabs/UI/Loading.json");
    Boot();
    EXPECT_FALSE(ui->raycast);
    EXPECT_FALSE(ui->uiLoading);
    EXPECT_EQ(Count("state MENU"), 1);
    Apply(UISTATE::SETTINGS);
    EXPECT_TRUE(ui->settings->activeSelf());
}
