#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/time/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UITransition.h"

using namespace engine;
using flowtest::FlowTest;

namespace {

class TransitionTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Boot();
        events.clear();
    }
    // Seconds of real time until `event`, or -1.
    double TimeUntil(const std::string& event, double limit = 3) {
        double start = Time::unscaledTime();
        return RunUntil(event, limit) ? Time::unscaledTime() - start : -1;
    }
};

}  // namespace

TEST_F(TransitionTest, TheMenuTransitionCoversReloadsShowsTheMenuAndUncovers) {
    gm->SetLevel(2);
    Apply(UISTATE::INGAME);
    events.clear();
    ui->StartTransition(0.f, true);
    EXPECT_TRUE(ui->transition->activeSelf());
    double covered = TimeUntil("Camera.ResetPosition");  // the load begins once covered
    EXPECT_NEAR(covered, 0.3, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(TransitionAlpha(), 1, 1e-4);
    ASSERT_TRUE(RunUntil("state MENU", 0.2));
    EXPECT_TRUE(ui->mainMenu->activeSelf());
    EXPECT_FALSE(ui->gameplay->activeSelf());
    ASSERT_NE(gm->LevelController(), nullptr);
    EXPECT_EQ(gm->LevelController()->gameObject().name, "Stage2");
    EXPECT_FALSE(gm->IsGameplay());
    RunFor(0.1);
    EXPECT_TRUE(ui->transition->activeSelf());
    EXPECT_GT(TransitionAlpha(), 0.85);  // the uncovering has only begun
    RunFor(0.65);
    EXPECT_TRUE(ui->transition->activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(ui->transition->activeSelf());
    EXPECT_NEAR(TransitionAlpha(), 0, 1e-4);
    EXPECT_EQ(Count("Camera.NextCamera"), 0);
}

TEST_F(TransitionTest, ThePlayTransitionGoesIntoPlayOnceTheTutorialsAreDone) {
    gm->SetTutorialCount(2);
    ui->StartTransition(false, 0.f);
    ASSERT_TRUE(RunUntil("state INGAME", 2));
    std::vector<std::string> expected = {"load Prefabs/Stages/Stage1", "load Prefabs/Environment/0",
                                         "Player.ChangeSkin 0",        "SkinPreview.SetSkin 0",
                                         "Island.OnLevelLoad",         "Camera.NextCamera",
                                         "Island.OnGameStart",         "Exit.ActivateDoor",
                                         "Gameplay.EnableUI hidden",   "state INGAME"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(gm->IsGameplay());
    RunFor(0.85);
    EXPECT_FALSE(ui->transition->activeSelf());
}

TEST_F(TransitionTest, ThePlayTransitionShowsTheTutorialWhileOneIsDue) {
    struct Case {
        int tutorialCount;
        bool tutorial;
        int level;
        bool toTutorial;
    };
    const Case cases[] = {{0, true, 1, true},  {1, false, 3, true},   {2, true, 14, false},
                          {2, true, 15, true}, {2, false, 15, false}, {2, false, 40, false},
                          {5, true, 30, true}};
    for (const Case& c : cases) {
        gm->SetTutorialCount(c.tutorialCount);
        gm->SetTutorial(c.tutorial);
        gm->SetLevel(c.level);
        events.clear();
        ui->StartTransition(false, 0.f);
        ASSERT_TRUE(RunUntil(c.toTutorial ? "state TUTORIAL" : "state INGAME", 2)) << c.level;
        EXPECT_EQ(gm->IsGameplay(), !c.toTutorial) << c.level;
        EXPECT_EQ(Count("Island.OnGameStart"), c.toTutorial ? 0 : 1) << c.level;
        RunFor(1);
        gm->SetIsGameplay(false);
        ui->tutorial->SetActive(false);
    }
}

TEST_F(TransitionTest, AScreenTransitionRunsOnlyOnAnActivePanelAndAtAnyTimeScale) {
    ui->uiTransition->StartTransition(UISTATE::SHOP);
    RunFor(0.5);
    EXPECT_EQ(Count("state SHOP"), 0);
    Time::SetTimeScale(0);
    ui->transition->SetActive(true);
    ui->uiTransition->StartTransition(UISTATE::SHOP);
    EXPECT_NEAR(TimeUntil("state SHOP"), 0.3, 1.0 / 60 + 1e-6);
    RunFor(0.25);
    EXPECT_TRUE(ui->transition->activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(ui->transition->activeSelf());
}

TEST_F(TransitionTest, TheDelayComesBeforeTheCover) {
    ui->StartTransition(0.5f, true);
    EXPECT_NEAR(TimeUntil("Camera.ResetPosition"), 0.8, 1.0 / 60 + 1e-6);
}

TEST_F(FlowTest, TheLoadingBarEndsOneIncrementPastFull) {
    Boot();
    EXPECT_NEAR(ui->uiLoading->barTarget(), 1.1f, 1e-5f);
    EXPECT_FALSE(ui->loadingScreen->activeSelf());
}

TEST_F(FlowTest, TheLoadingCaptionCyclesEveryThreeSecondsWhileTheScreenIsActive) {
    GameObject* screen = GameObject::Create("Loading");
    UILoading* loading = screen->AddComponent<UILoading>();
    loading->loading = GameObject::Create("Caption", &screen->transform())->AddComponent<Text>();
    Slider* bar = GameObject::Create("Bar", &screen->transform())->AddComponent<Slider>();
    bar->SetValue(0.7f);
    loading->loadingBar = bar;
    Tick();
    EXPECT_EQ(bar->value(), 0);  // the first frame empties the bar
    loading->AddLoadingBar(0.2f);
    RunFor(0.15);
    EXPECT_GT(bar->value(), 0.2f);
    EXPECT_LT(bar->value(), 0.4f);
    loading->AddLoadingBar(0.4f);  // to 0.6 + 0.4, beyond the top
    RunFor(0.35);
    EXPECT_EQ(bar->value(), 1);
    RunFor(0.2);  // still the first caption (0.72 s in)
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loading->loading->text(), loading->caption());
        seen.push_back(loading->caption());
        RunFor(UILoading::CAPTION_STEP_SECONDS);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
    loading->FadeAnimation();
    RunFor(0.65);
    EXPECT_TRUE(screen->activeSelf());
    RunFor(0.05);
    EXPECT_FALSE(screen->activeSelf());
    std::string stopped = loading->caption();
    screen->SetActive(false);
    RunFor(3);
    EXPECT_EQ(loading->caption(), stopped);
}
