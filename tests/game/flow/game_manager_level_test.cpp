#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"

using namespace engine;
using flowtest::FlowTest;

struct GameManagerProbe {
    static float Fov(float h, float aspect) { return GameManager::CalcVertivalFOV(h, aspect); }
};

namespace {

constexpr double STEP = 0.02;  // one physics step per frame

class LevelTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        Boot();
    }
    GameObject* Stage() const {
        auto& stages = gm->objectParent->transform().children();
        return stages.empty() ? nullptr : &stages.back()->gameObject();
    }
    std::string StageName() const {
        GameObject* s = Stage();
        return s ? s->name : "";
    }
    std::string SceneryName() const {
        GameObject* s = Stage();
        if (!s) return "";
        for (Transform* c : s->transform().children())
            if (c->gameObject().name.starts_with("Scenery")) return c->gameObject().name;
        return "";
    }
    void Load(bool next) {
        gm->StartCoroutine(gm->LoadLevel(next));
        Tick(5, STEP);
    }
    int StoredLevel() { return nlohmann::json::parse(prefs().GetString("_data", "{}")).value("level", 0); }
};

}  // namespace

TEST_F(LevelTest, ALoadToTheMenuSpansFourPhysicsSteps) {
    GameObject* old = Stage();
    gm->SetKeycount(2);
    gm->SetTempMoney(40);
    gm->SetIsGameplay(true);
    events.clear();
    gm->StartCoroutine(gm->LoadLevel(true));
    // Step 1, at once: the level reset, the camera back, the old stage going.
    EXPECT_EQ(events, std::vector<std::string>{"Camera.ResetPosition"});
    EXPECT_EQ(gm->Keycount(), 0);
    EXPECT_EQ(gm->TempMoney(), 0);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_FALSE(Ref<GameObject>(old));
    Tick(1, STEP);
    // Step 2: the new stage is there, not yet set up.
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(StageName(), "Stage1");
    EXPECT_EQ(SceneryName(), "");
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Prefabs/Stages/Stage1"), 2);  // the boot's load and this one
    Tick(1, STEP);
    // Step 3: scenery, controller, player dressed, backdrop told.
    EXPECT_EQ(SceneryName(), "Scenery0");
    ASSERT_NE(gm->LevelController(), nullptr);
    EXPECT_EQ(&gm->LevelController()->gameObject(), Stage());
    EXPECT_EQ(gm->Player(), &gm->LevelController()->playerControl->transform());
    EXPECT_TRUE(gm->LevelController()->finishDoor);
    EXPECT_EQ(events, (std::vector<std::string>{"Camera.ResetPosition", "load Prefabs/Stages/Stage1",
                                                "load Prefabs/Environment/0", "Player.ChangeSkin 0",
                                                "SkinPreview.SetSkin 0", "Island.OnLevelLoad"}));
    Tick(3, STEP);
    EXPECT_EQ(Count("Camera.NextCamera"), 0);
    EXPECT_EQ(gm->objectParent->transform().childCount(), 1);
}

TEST_F(LevelTest, ALoadIntoPlayPlacesTheCameraBehindThePlayerAtTheEnd) {
    gm->SetSkinUsed(4);
    events.clear();
    gm->StartCoroutine(gm->LoadLevel(false));
    Tick(2, STEP);
    EXPECT_EQ(events, (std::vector<std::string>{"load Prefabs/Stages/Stage1", "load Prefabs/Environment/0",
                                                "Player.ChangeSkin 4", "SkinPreview.SetSkin 4",
                                                "Island.OnLevelLoad"}));
    Tick(1, STEP);
    EXPECT_EQ(events.back(), "Camera.NextCamera");
    EXPECT_EQ(Count("Camera.ResetPosition"), 0);
}

TEST_F(LevelTest, TheSavedLevelPicksTheStageAndTheSeason) {
    struct Case {
        int level;
        const char* stage;
        const char* scenery;
    };
    for (Case c :
         {Case{1, "Stage1", "Scenery0"}, Case{5, "Stage5", "Scenery0"}, Case{6, "Stage6", "Scenery1"},
          Case{11, "Stage11", "Scenery2"}, Case{15, "Stage15", "Scenery2"}, Case{16, "Stage16", "Scenery0"},
          Case{25, "Stage25", "Scenery1"}}) {
        gm->SetLevel(c.level);
        Load(true);
        EXPECT_EQ(StageName(), c.stage) << c.level;
        EXPECT_EQ(SceneryName(), c.scenery) << c.level;
        EXPECT_EQ(RenderSettings::skybox(), gm->skybox[c.scenery[7] - '0']) << c.level;
    }
}

TEST_F(LevelTest, PastTheLastStageEveryLoadDrawsARandomStage) {
    gm->SetLevel(26);
    std::set<std::string> stages;
    for (int i = 0; i < 12; ++i) {
        Load(false);
        std::string name = StageName();
        int n = std::stoi(name.substr(5));
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 25);
        EXPECT_EQ(SceneryName(), "Scenery2");  // season from the level, not the stage
        stages.insert(name);
    }
    EXPECT_GT(stages.size(), 1u);  // a retry may bring another stage
    EXPECT_EQ(gm->objectParent->transform().childCount(), 1);
}

TEST(SeasonIndex, FiveLevelsEachOverAndOver) {
    const std::pair<int, int> cases[] = {{1, 0},   {5, 0},  {6, 1},  {10, 1}, {11, 2}, {15, 2},
                                         {16, 0},  {20, 0}, {21, 1}, {26, 2}, {30, 2}, {31, 0},
                                         {100, 1}, {0, 2},  {-4, 2}, {-5, 1}};
    for (auto [level, season] : cases) EXPECT_EQ(GameManager::SeasonIndex(level), season) << level;
}

TEST(FieldOfView, KeepsTheHorizontalViewOnEveryScreenShape) {
    EXPECT_NEAR(GameManagerProbe::Fov(40, 0.5625f), 65.81f, 0.005f);
    EXPECT_NEAR(GameManagerProbe::Fov(40, 0.75f), 51.77f, 0.005f);
    EXPECT_NEAR(GameManagerProbe::Fov(40, 1.f), 40.f, 1e-4f);
}

TEST_F(LevelTest, TheFirstFrameFitsTheCameraToTheScreenShape) {
    EXPECT_NEAR(gm->cam->fieldOfView, 65.81f, 0.005f);
}

TEST_F(LevelTest, AWinAddsTheBonusAtOnceShowsWinAfterThreeSecondsThenRaisesTheLevel) {
    gm->SetTempMoney(30);
    gm->SetIsGameplay(true);
    gm->FinishGame(true);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_GE(gm->TempMoney(), 230);
    EXPECT_LE(gm->TempMoney(), 329);
    gm->FinishGame(false);  // caught in the same moment: ignored
    RunFor(2.9);
    EXPECT_EQ(Count("state WIN"), 0);
    EXPECT_EQ(gm->Level(), 1);
    RunFor(0.2);
    EXPECT_EQ(Count("state WIN"), 1);
    EXPECT_EQ(Count("state LOSE"), 0);
    EXPECT_EQ(gm->Level(), 2);
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(LevelTest, TheWinBonusCoversTwoHundredToTwoNinetyNine) {
    std::set<int> bonuses;
    for (int i = 0; i < 400; ++i) {
        gm->SetTempMoney(0);
        gm->SetIsGameplay(true);
        gm->FinishGame(true);
        bonuses.insert(gm->TempMoney());
    }
    EXPECT_EQ(*bonuses.begin(), 200);
    EXPECT_EQ(*bonuses.rbegin(), 299);
}

TEST_F(LevelTest, TheWinWaitCountsGameTime) {
    gm->SetIsGameplay(true);
    gm->FinishGame(true);
    Time::SetTimeScale(0);
    RunFor(4);
    EXPECT_EQ(Count("state WIN"), 0);
    Time::SetTimeScale(1);
    RunFor(3.1);
    EXPECT_EQ(Count("state WIN"), 1);
}

TEST_F(LevelTest, ALossShowsLoseAtOnceAndLeavesTheRecord) {
    std::string before = prefs().GetString("_data", "");
    gm->SetIsGameplay(true);
    gm->FinishGame(false);
    gm->FinishGame(true);  // reaching the exit in the same moment: ignored
    ASSERT_TRUE(RunUntil("state LOSE", 0.05));
    RunFor(3.5);
    EXPECT_EQ(Count("state WIN"), 0);
    EXPECT_EQ(prefs().GetString("_data", ""), before);
    EXPECT_EQ(gm->TempMoney(), 0);
}

TEST_F(LevelTest, FinishingOutsidePlayChangesNothing) {
    gm->FinishGame(true);
    gm->FinishGame(false);
    RunFor(3.5);
    EXPECT_EQ(Count("state WIN") + Count("state LOSE"), 0);
    EXPECT_EQ(gm->TempMoney(), 0);
    EXPECT_EQ(gm->Level(), 1);
}

TEST_F(LevelTest, ChangeCharacterDressesThePlayerAndTheMenuPreview) {
    events.clear();
    gm->LevelController()->ChangeCharacter(5);
    EXPECT_EQ(events, (std::vector<std::string>{"Player.ChangeSkin 5", "SkinPreview.SetSkin 5"}));
}

TEST_F(LevelTest, AStageWithoutPlayerOrExitLeavesThemEmpty) {
    Write("Prefabs/Stages/Stage2.json", R"({"name": "Stage2", "components": ["LevelController"]})");
    gm->SetLevel(2);
    events.clear();
    Load(true);
    ASSERT_NE(gm->LevelController(), nullptr);
    EXPECT_FALSE(gm->LevelController()->playerControl);
    EXPECT_FALSE(gm->LevelController()->finishDoor);
    EXPECT_EQ(gm->Player(), nullptr);
    EXPECT_EQ(Count("SkinPreview.SetSkin 0"), 1);
}

TEST_F(LevelTest, AMissingStageLeavesNoStageAndTheGameGoesOn) {
    Remove("Prefabs/Stages/Stage3.json");
    gm->SetLevel(3);
    events.clear();
    Load(false);
    EXPECT_EQ(Stage(), nullptr);
    EXPECT_EQ(gm->LevelController(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "This Path: Prefabs/Stages/Stage3 may not be found"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"load Prefabs/Stages/Stage3 missing", "Island.OnLevelLoad",
                                                "Camera.NextCamera"}));
}
