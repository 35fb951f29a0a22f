#pragma once
// The player's saved record, stored as one line of JSON under the preference
// key "_data". GameManager holds the only copy for the run and saves it after
// every change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserData {
    static constexpr const char* KEY = "_data";
    // Text under KEY that could not be read is kept here, so no progress is lost.
    static constexpr const char* UNREADABLE_KEY = "_data.unreadable";
    static constexpr int STAR_COUNT = 17;
    static constexpr int SKIN_UNLOCK_COUNT = 4;

    // Declaration order is the member order of the stored text.
    bool sound = true;
    bool vibrate = true;
    bool BGM = true;
    int tutorialCount = 0;                        // times the first tutorial pages were shown
    bool tutorial = true;                         // the later tutorial page is still to be shown
    std::optional<std::vector<int>> saveStar;     // none until loaded or made; stored as []
    std::optional<std::vector<bool>> skinUnlock;  // likewise
    int skinUsed = 0;                             // kept, never changed: the equipped skin is usedSkin
    int level = 1;
    int money = 100;
    int totalSkin = 0;  // skins bought; the free first skin is not counted
    int usedSkin = 0;

    // The stored record, or a fresh one when there is none (not written until the
    // first Save). Text that is not a valid record gives a fresh record too: the
    // text is copied to UNREADABLE_KEY (reaching the disk with the next Save, in
    // the same transaction that replaces it) and a warning is logged. Values out
    // of range are repaired (RepairRanges).
    static UserData Load();
    // Brings back into range what a damaged or edited record may hold: a level
    // below 1 becomes 1; a negative balance, skin count or tutorial count 0.
    // One warning per value repaired. (The equipped skin is checked where a skin
    // is put on.)
    void RepairRanges();
    // Writes the record under KEY and flushes the store to disk.
    void Save() const;

    // "SaveStar0".."SaveStar16" and "SkinUnlock0".."SkinUnlock3", one key per
    // entry; an absent list is first made (17 zeros, 4 false). No flush.
    void SaveStar();
    void LoadStar();
    void SaveSkinUnlock();
    void LoadSkinUnlock();

    // No white space, every member, an absent list as [].
    std::string ToJson() const;
    // None unless `text` is a JSON object whose known members have the right
    // types (integers that fit an int; null lists count as absent). Members left
    // out keep their fresh values; unknown members are ignored.
    static std::optional<UserData> FromJson(std::string_view text);

    bool operator==(const UserData&) const = default;

private:
    static std::optional<UserData> Parse(std::string_view text);
};
