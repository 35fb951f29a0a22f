// The saved-record half of GameManager: properties over UserData, the owned skins.
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/core/Const.h"
#include "game/core/PrefsExt.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"

UserData& GameManager::Record() {
    if (!userData) userData = UserData::Load();
    return *userData;
}

template <class T>
void GameManager::Write(T UserData::*field, T value) {
    Record().*field = value;
    userData->Save();
}

void GameManager::SetSound(bool value) {
    Write(&UserData::sound, value);
}
void GameManager::SetVibrate(bool value) {
    Write(&UserData::vibrate, value);
}
void GameManager::SetBGM(bool value) {
    Write(&UserData::BGM, value);
}
void GameManager::SetMoney(int value) {
    Write(&UserData::money, value);
}
void GameManager::SetLevel(int value) {
    Write(&UserData::level, value);
}
void GameManager::SetTutorialCount(int value) {
    Write(&UserData::tutorialCount, value);
}
void GameManager::SetTutorial(bool value) {
    Write(&UserData::tutorial, value);
}
void GameManager::SetSkinUsed(int value) {
    Write(&UserData::usedSkin, value);
}
void GameManager::SetTotalSkin(int value) {
    Write(&UserData::totalSkin, value);
}

void GameManager::AddLatestLevel() {
    SetLevel(SaturatingAdd(Level(), 1));
}

void GameManager::SaveSkinBought() {
    for (size_t i = 0; i < skinBought.size(); ++i)
        PrefsExt::SetBool("SaveSkinBought" + std::to_string(i), skinBought[i]);
}

void GameManager::LoadSkinBought() {
    for (size_t i = 0; i < skinBought.size(); ++i) {
        std::string key = "SaveSkinBought" + std::to_string(i);
        if (engine::Prefs::Current().HasKey(key)) skinBought[i] = PrefsExt::GetBool(key);
    }
}

void GameManager::LoadSavedProgress() {
    Record();
    skinBought.assign(Const::TOTAL_SKIN, false);
    LoadSkinBought();
    skinBought[0] = true;  // the first skin is free
    SaveSkinBought();
}
