#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/CoreFixture.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"

using namespace engine;

namespace {

class GameManagerSavedTest : public coretest::CoreTest {
protected:
    GameManager* gm = nullptr;
    void SetUp() override { gm = GameManager::Instance(); }
    nlohmann::json Stored() { return nlohmann::json::parse(prefs().GetString("_data", "{}")); }
};

}  // namespace

TEST_F(GameManagerSavedTest, FirstRunValuesAndSkinKeys) {
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject().name, "(singleton) GameManager");
    gm->LoadSavedProgress();
    EXPECT_EQ(gm->Level(), 1);
    EXPECT_EQ(gm->Money(), 100);
    EXPECT_TRUE(gm->Sound());
    EXPECT_TRUE(gm->Vibrate());
    EXPECT_TRUE(gm->BGM());
    EXPECT_TRUE(gm->Tutorial());
    EXPECT_EQ(gm->TutorialCount(), 0);
    EXPECT_EQ(gm->SkinUsed(), 0);
    EXPECT_EQ(gm->TotalSkin(), 0);
    EXPECT_EQ(gm->skinBought, (std::vector<bool>{true, false, false, false, false, false}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(prefs().GetInt("SaveSkinBought" + std::to_string(i), -1), i == 0) << i;
    EXPECT_FALSE(prefs().HasKey("SaveSkinBought6"));
    EXPECT_FALSE(prefs().HasKey("_data"));  // nothing stored before the first property write
}

TEST_F(GameManagerSavedTest, StoredSkinsLoadAndTheFirstIsAlwaysOwned) {
    prefs().SetInt("SaveSkinBought0", 0);
    prefs().SetInt("SaveSkinBought2", 1);
    prefs().SetInt("SaveSkinBought3", 2);  // anything but 1 is not owned
    gm->LoadSavedProgress();
    EXPECT_EQ(gm->skinBought, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(prefs().GetInt("SaveSkinBought0"), 1);
    EXPECT_EQ(prefs().GetInt("SaveSkinBought3"), 0);

    // Entries whose key is absent keep their value.
    prefs().DeleteKey("SaveSkinBought4");
    gm->skinBought[4] = true;
    gm->LoadSkinBought();
    EXPECT_TRUE(gm->skinBought[4]);
}

TEST_F(GameManagerSavedTest, SkinUsedWritesUsedSkinNotSkinUsed) {
    gm->LoadSavedProgress();
    gm->SetSkinUsed(3);
    EXPECT_EQ(Stored()["usedSkin"], 3);
    EXPECT_EQ(Stored()["skinUsed"], 0);
    EXPECT_EQ(gm->SkinUsed(), 3);
}

TEST_F(GameManagerSavedTest, LevelIsNotCapped) {
    prefs().SetString("_data", R"({"level":25})");
    gm->LoadSavedProgress();
    gm->AddLatestLevel();
    EXPECT_EQ(gm->Level(), 26);
    EXPECT_EQ(Stored()["level"], 26);
}

// Each setter puts the whole record on disk before it returns.
TEST_F(GameManagerSavedTest, EverySetterReachesTheDiskAtOnce) {
    char pattern[] = "/tmp/tiptoe-gm-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    {
        PrefsScope disk(Prefs::Open(dir));
        gm->LoadSavedProgress();
        struct Case {
            const char* member;
            void (*set)(GameManager&);
            nlohmann::json value;
        };
        const Case cases[] = {
            {"sound", [](GameManager& g) { g.SetSound(false); }, false},
            {"vibrate", [](GameManager& g) { g.SetVibrate(false); }, false},
            {"BGM", [](GameManager& g) { g.SetBGM(false); }, false},
            {"money", [](GameManager& g) { g.SetMoney(350); }, 350},
            {"level", [](GameManager& g) { g.SetLevel(4); }, 4},
            {"tutorialCount", [](GameManager& g) { g.SetTutorialCount(2); }, 2},
            {"tutorial", [](GameManager& g) { g.SetTutorial(false); }, false},
            {"usedSkin", [](GameManager& g) { g.SetSkinUsed(5); }, 5},
            {"totalSkin", [](GameManager& g) { g.SetTotalSkin(1); }, 1},
            {"level", [](GameManager& g) { g.AddLatestLevel(); }, 5},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.member);
            c.set(*gm);
            auto onDisk = nlohmann::json::parse(Prefs::Open(dir)->GetString("_data", "{}"));
            EXPECT_EQ(onDisk[c.member], c.value);
        }
        // Skin keys written by the start-up went to disk with the first record save.
        EXPECT_EQ(Prefs::Open(dir)->GetInt("SaveSkinBought0"), 1);
    }
    std::filesystem::remove_all(dir);
}

// A damaged or edited record is brought into range where it is read, one
// warning per value, and sums stop at the largest int instead of wrapping.
TEST_F(GameManagerSavedTest, OutOfRangeValuesAreRepairedAndSumsSaturate) {
    struct Case {
        const char* stored;
        int level, money, totalSkin, tutorialCount;
        int warnings;
    };
    const Case cases[] = {
        {R"({"level":12,"money":0,"totalSkin":5,"tutorialCount":2})", 12, 0, 5, 2, 0},
        {R"({"level":0})", 1, 100, 0, 0, 1},
        {R"({"level":-2147483648})", 1, 100, 0, 0, 1},
        {R"({"money":-1})", 1, 0, 0, 0, 1},
        {R"({"totalSkin":-3})", 1, 100, 0, 0, 1},
        {R"({"tutorialCount":-2147483648})", 1, 100, 0, 0, 1},
        {R"({"level":-1,"money":-1,"totalSkin":-1,"tutorialCount":-1})", 1, 0, 0, 0, 4},
        {R"({"level":2147483647,"money":2147483647})", 2147483647, 2147483647, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PrefsScope store;
        store.prefs().SetString("_data", c.stored);
        LogCapture log;
        UserData d = UserData::Load();
        EXPECT_EQ(log.Count(LogLevel::WARNING, "saved record's"), c.warnings);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(d.money, c.money);
        EXPECT_EQ(d.totalSkin, c.totalSkin);
        EXPECT_EQ(d.tutorialCount, c.tutorialCount);
    }

    prefs().SetString("_data", R"({"level":2147483647})");
    gm->LoadSavedProgress();
    gm->AddLatestLevel();
    EXPECT_EQ(gm->Level(), 2147483647);
    EXPECT_EQ(Stored()["level"], 2147483647);
    struct Sum {
        int a, b, want;
    };
    for (Sum s : {Sum{2147483397, 299, 2147483647}, Sum{2147483647, 1, 2147483647},
                  Sum{-2147483647 - 1, -1, -2147483647 - 1}, Sum{41, 209, 250}})
        EXPECT_EQ(SaturatingAdd(s.a, s.b), s.want) << s.a << " + " << s.b;
}
