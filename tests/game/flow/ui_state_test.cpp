#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"

using namespace engine;
using flowtest::FlowTest;

namespace {

class UIStateTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Boot();
    }
    // The screens shown, by name, in the boot's order.
    std::string Shown() {
        std::string out;
        Ref<GameObject> screens[] = {ui->mainMenu, ui->gameplay, ui->tutorial, ui->pause, ui->shop,
                                     ui->settings, ui->win,      ui->lose,     ui->leave};
        for (const Ref<GameObject>& s : screens)
            if (s->activeSelf()) out += (out.empty() ? "" : " ") + s->name;
        return out;
    }
};

struct StateCase {
    UISTATE from;  // applied first, from the menu
    UISTATE to;
    const char* shown;
    float timeScale;  // after `to`, starting from `from`'s time scale
};

}  // namespace

TEST_F(UIStateTest, EachStateShowsAndHidesItsScreensAndSetsTheTimeScale) {
    const StateCase cases[] = {
        {UISTATE::MENU, UISTATE::SETTINGS, "MainMenu Settings", 1},
        {UISTATE::MENU, UISTATE::LEAVE, "MainMenu Leave", 1},
        {UISTATE::MENU, UISTATE::SHOP, "Shop", 1},
        {UISTATE::MENU, UISTATE::TUTORIAL, "Tutorial", 1},
        {UISTATE::MENU, UISTATE::INGAME, "Gameplay", 1},
        {UISTATE::INGAME, UISTATE::PAUSE, "Gameplay Pause", 0},
        {UISTATE::PAUSE, UISTATE::INGAME, "Gameplay Pause", 1},  // resume hides the pause screen itself
        {UISTATE::PAUSE, UISTATE::WIN, "Win", 1},
        {UISTATE::PAUSE, UISTATE::LOSE, "Lose", 1},
        {UISTATE::PAUSE, UISTATE::MENU, "MainMenu", 0},  // MENU leaves the time scale alone
        {UISTATE::PAUSE, UISTATE::TUTORIAL, "Gameplay Tutorial Pause", 0},
        {UISTATE::SETTINGS, UISTATE::MENU, "MainMenu", 1},  // MENU closes what opened over it
        {UISTATE::LEAVE, UISTATE::MENU, "MainMenu", 1},
        {UISTATE::WIN, UISTATE::TUTORIAL, "Tutorial", 1},
    };
    for (const StateCase& c : cases) {
        Apply(UISTATE::INGAME);
        Apply(UISTATE::MENU);  // back to a known start: only the menu shown
        if (c.from == UISTATE::PAUSE) Apply(UISTATE::INGAME);
        if (ui->tutorial->activeSelf()) ui->tutorial->SetActive(false);  // it closes itself
        Apply(c.from);
        Apply(c.to);
        std::string where = std::string(UIStateName(c.from)) + " -> " + UIStateName(c.to);
        EXPECT_EQ(Shown(), c.shown) << where;
        EXPECT_EQ(Time::timeScale(), c.timeScale) << where;
        EXPECT_EQ(ui->currState, c.to) << where;
        Time::SetTimeScale(1);
    }
}

TEST_F(UIStateTest, TheBlockerIsUpUntilTheChangeAppliesOnRealTime) {
    Apply(UISTATE::SETTINGS);
    ui->UIState(UISTATE::MENU, 0.416f);
    EXPECT_TRUE(ui->raycast->activeSelf());
    RunFor(0.4);
    EXPECT_TRUE(ui->settings->activeSelf());
    EXPECT_TRUE(ui->raycast->activeSelf());
    EXPECT_EQ(ui->currState, UISTATE::SETTINGS);
    RunFor(0.05);
    EXPECT_FALSE(ui->settings->activeSelf());
    EXPECT_FALSE(ui->raycast->activeSelf());
    EXPECT_EQ(ui->currState, UISTATE::MENU);
}

TEST_F(UIStateTest, AZeroDelayChangeIsNotAppliedInsideTheCallButTheBlockerIs) {
    ui->UIState(UISTATE::SHOP, 0);
    EXPECT_TRUE(ui->raycast->activeSelf());
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    Tick();
    EXPECT_EQ(ui->currState, UISTATE::SHOP);
}

TEST_F(UIStateTest, ChangesApplyWhilePaused) {
    Apply(UISTATE::INGAME);
    Apply(UISTATE::PAUSE);
    ui->UIState(UISTATE::LEAVE, 0.5f);
    RunFor(0.55);
    EXPECT_EQ(ui->currState, UISTATE::LEAVE);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(UIStateTest, WinRunsEnableUIBeforeShowingAndLoseAfter) {
    gm->SetSkinUsed(3);
    Apply(UISTATE::INGAME);
    Apply(UISTATE::WIN);
    EXPECT_EQ(Count("Win.EnableUI hidden"), 1);
    EXPECT_EQ(Count("WinPreview.SetSkin 3"), 1);
    Apply(UISTATE::LOSE);
    EXPECT_EQ(Count("Lose.EnableUI"), 1);  // shown already
    EXPECT_EQ(Count("LosePreview.SetSkin 3"), 1);
    Apply(UISTATE::INGAME);
    Apply(UISTATE::SHOP);
    Apply(UISTATE::TUTORIAL);
    EXPECT_EQ(Count("Gameplay.EnableUI hidden"), 2);
    EXPECT_EQ(Count("Shop.EnableUIShop hidden"), 1);
    EXPECT_EQ(Count("Tutorial.EnableUI hidden"), 1);
}

TEST_F(UIStateTest, OverlappingRequestsEachApplyTheirOwnState) {
    ui->UIState(UISTATE::SETTINGS, 0.2f);
    ui->UIState(UISTATE::SHOP, 0.1f);
    RunFor(0.15);
    EXPECT_EQ(ui->currState, UISTATE::SHOP);
    EXPECT_FALSE(ui->raycast->activeSelf());  // each ending lowers the blocker
    RunFor(0.1);
    EXPECT_EQ(ui->currState, UISTATE::SETTINGS);
}

TEST_F(UIStateTest, AValueOutsideTheListOnlyEndsLikeEveryState) {
    std::string before = Shown();
    Apply(static_cast<UISTATE>(12));
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(static_cast<int>(ui->currState), 12);
    EXPECT_FALSE(ui->raycast->activeSelf());
}

TEST_F(UIStateTest, BlockerAndTutorialSwitches) {
    ui->RaycastTarget(true);
    EXPECT_TRUE(ui->raycast->activeSelf());
    ui->RaycastTarget(false);
    EXPECT_FALSE(ui->raycast->activeSelf());
    ui->SetActiveTutorial(false);
    EXPECT_FALSE(ui->tutorial->activeSelf());
    ui->SetActiveTutorial(true);
    EXPECT_TRUE(ui->tutorial->activeSelf());
    ui->SetActiveTutorial(false);
    EXPECT_TRUE(ui->tutorial->activeSelf());
}
