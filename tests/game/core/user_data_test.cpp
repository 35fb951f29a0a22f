/*
 * Checks how UserData keeps the player's record in the preference store. Load and Save use one
 * JSON text under "_data", while the star and skin methods use a numbered key per entry. Load
 * falls back to fresh values for whatever is absent, and to a whole fresh record if the text
 * cannot be read. The tests compare raw stored text as well as loaded records.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/UserData.h"

using namespace engine;

namespace {

// Compared as exact text, so member order and spacing count. Lists that are absent in the record
// are written as [].
constexpr const char* FRESH =
    R"({"sound":true,"vibrate":true,"BGM":true,"tutorialCount":0,"tutorial":true,"saveStar":[],)"
    R"("skinUnlock":[],"skinUsed":0,"level":1,"money":100,"totalSkin":0,"usedSkin":0})";

class UserDataTest : public coretest::CoreTest {};

}  // namespace

TEST_F(UserDataTest, FirstRunGivesAFreshRecordThatIsStoredOnlyBySave) {
    UserData d = UserData::Load();
    EXPECT_EQ(d, UserData{});
    EXPECT_FALSE(prefs().HasKey("_data"));
    d.Save();
    EXPECT_EQ(prefs().GetString("_data"), FRESH);
    // Nothing pending means that Save also flushed the store.
    EXPECT_EQ(prefs().PendingCount(), 0u);
}

TEST_F(UserDataTest, SavedRecordLoadsBackTheSame) {
    UserData d;
    d.sound = false;
    d.BGM = false;
    d.tutorialCount = 2;
    d.tutorial = false;
    d.saveStar = std::vector<int>{3, 0, 1};
    d.level = 26;
    d.money = 1234;
    d.totalSkin = 2;
    d.usedSkin = 4;
    d.Save();
    EXPECT_EQ(
        prefs().GetString("_data"),
        R"({"sound":false,"vibrate":true,"BGM":false,"tutorialCount":2,"tutorial":false,"saveStar":[3,0,1],)"
        R"("skinUnlock":[],"skinUsed":0,"level":26,"money":1234,"totalSkin":2,"usedSkin":4})");
    UserData back = UserData::Load();
    d.skinUnlock = std::vector<bool>{};  // an absent list comes back empty
    EXPECT_EQ(back, d);
}

TEST_F(UserDataTest, MissingMembersKeepFreshValues) {
    prefs().SetString("_data", R"({"level":7,"money":5,"extra":"ignored"})");
    UserData d = UserData::Load();
    UserData expected;
    expected.level = 7;
    expected.money = 5;
    // Lists not named in the text stay absent, unlike those stored as [], which load as empty
    // lists.
    EXPECT_EQ(d, expected);
    EXPECT_FALSE(prefs().HasKey("_data.unreadable"));
}

// Progress the game cannot read is never thrown away: it moves to "_data.unreadable"
// in the same Save that first stores the fresh record.
TEST_F(UserDataTest, UnreadableTextGivesAFreshRecordAndIsKept) {
    // Covers text that is not JSON or is cut off, roots that are not objects, and members of the
    // wrong type. One bad member spoils the whole record: 99999999999 is a number but exceeds the
    // int range.
    const char* texts[] = {
        "level=3",
        R"({"level":3)",
        R"([1,2])",
        R"("text")",
        R"({"level":"3"})",
        R"({"level":1.5})",
        R"({"money":99999999999})",
        R"({"sound":1})",
        R"({"saveStar":[true]})",
        R"({"skinUnlock":{}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Gives each text its own store, so a kept "_data.unreadable" from the previous round
        // cannot satisfy the checks.
        PrefsScope scope;
        log.Clear();
        prefs().SetString("_data", text);
        ASSERT_TRUE(prefs().Save());
        UserData d = UserData::Load();
        EXPECT_EQ(d, UserData{});
        EXPECT_EQ(log.Count(LogLevel::WARNING, "_data.unreadable"), 1);
        EXPECT_EQ(prefs().GetString("_data.unreadable"), text);
        EXPECT_EQ(prefs().GetString("_data"), text);  // untouched until the first save
        d.Save();
        EXPECT_EQ(prefs().GetString("_data"), FRESH);
        EXPECT_EQ(prefs().PendingCount(), 0u);
    }
}

TEST_F(UserDataTest, StarsAndSkinUnlocksUseOneKeyPerEntry) {
    UserData d;
    d.SaveStar();  // an absent list is first made: 17 zeros
    ASSERT_TRUE(d.saveStar);
    EXPECT_EQ(d.saveStar->size(), 17u);
    EXPECT_TRUE(prefs().HasKey("SaveStar16"));
    EXPECT_FALSE(prefs().HasKey("SaveStar17"));
    // One pending write per key, SaveStar0 to SaveStar16.
    EXPECT_EQ(prefs().PendingCount(), 17u);  // not flushed

    prefs().SetInt("SaveStar3", 2);
    UserData other;
    other.LoadStar();
    EXPECT_EQ((*other.saveStar)[3], 2);
    EXPECT_EQ((*other.saveStar)[4], 0);

    d.skinUnlock = std::vector<bool>{true, false, true};
    d.SaveSkinUnlock();
    EXPECT_EQ(prefs().GetInt("SkinUnlock0"), 1);
    EXPECT_EQ(prefs().GetInt("SkinUnlock1"), 0);
    EXPECT_FALSE(prefs().HasKey("SkinUnlock3"));
    prefs().SetInt("SkinUnlock1", 2);
    UserData fresh;
    fresh.LoadSkinUnlock();
    // Loading gives four entries though three were saved: the absent SkinUnlock3 reads false. The
    // stored 2 reads false as well, since only 1 means true.
    EXPECT_EQ(*fresh.skinUnlock, (std::vector<bool>{true, false, true, false}));
}
