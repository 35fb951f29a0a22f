#pragma once
// Owns the run: the saved player record and the owned skins (this part, in
// GameManagerData.cpp) and, with the level lifecycle, the loaded stage and the
// per-level counters.
//
// Every saved-property setter stores the value and saves the whole record at
// once, so it is on disk when the setter returns. Reached through Instance().
#include <optional>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/core/UserData.h"

class GameManager : public SingletonComponent<GameManager> {
public:
    static constexpr const char* TYPE_NAME = "GameManager";

    // Owned skins, one entry per skin (Const::TOTAL_SKIN once loaded). The shop sets
    // an entry and then calls SaveSkinBought.
    std::vector<bool> skinBought;

    // ---- Saved record (GameManagerData.cpp) ----
    bool Sound() { return Record().sound; }
    void SetSound(bool value);
    bool Vibrate() { return Record().vibrate; }
    void SetVibrate(bool value);
    bool BGM() { return Record().BGM; }
    void SetBGM(bool value);
    int Money() { return Record().money; }
    void SetMoney(int value);
    int Level() { return Record().level; }
    void SetLevel(int value);
    int TutorialCount() { return Record().tutorialCount; }
    void SetTutorialCount(int value);
    bool Tutorial() { return Record().tutorial; }
    void SetTutorial(bool value);
    // The equipped skin: the record's usedSkin (its skinUsed is a leftover, never written).
    int SkinUsed() { return Record().usedSkin; }
    void SetSkinUsed(int value);
    int TotalSkin() { return Record().totalSkin; }
    void SetTotalSkin(int value);

    // Level + 1, saved. Nothing caps it: past the last stage a random one is played.
    void AddLatestLevel();
    // Writes "SaveSkinBought" + i for every entry (1 owned, 0 not), without a flush:
    // the entries reach the disk with the next record save or at shutdown.
    void SaveSkinBought();
    // Entry i becomes "SaveSkinBought" + i == 1 where that key exists; others keep their value.
    void LoadSkinBought();
    // The start-up steps of the saved data, run by Preload before the first level:
    // the record, six skin entries loaded from the store, skin 0 always owned and
    // written back.
    void LoadSavedProgress();

private:
    // The record, read from the store on first use (Preload normally) and never again.
    UserData& Record();
    // Stores one field and saves the whole record.
    template <class T>
    void Write(T UserData::*field, T value);

    std::optional<UserData> userData;
};
