#include "game/core/UserData.h"

#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "game/core/DevLog.h"
#include "game/core/PrefsExt.h"

namespace {

using Json = nlohmann::json;

bool ReadMember(const Json& j, const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool FitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT_MAX);
    if (v.is_number_integer()) {
        int64_t x = v.get<int64_t>();
        return x >= INT_MIN && x <= INT_MAX;
    }
    return false;
}

bool ReadMember(const Json& j, const char* name, int& out) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!FitsInt(*it)) return false;
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

template <class T>
bool ReadList(const Json& j, const char* name, std::optional<std::vector<T>>& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    std::vector<T> list;
    list.reserve(it->size());
    for (const Json& e : *it) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!e.is_boolean()) return false;
            list.push_back(e.get<bool>());
        } else {
            if (!FitsInt(e)) return false;
            list.push_back(static_cast<int>(e.get<int64_t>()));
        }
    }
    out = std::move(list);
    return true;
}

template <class T>
nlohmann::ordered_json ListJson(const std::optional<std::vector<T>>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    if (list)
        for (T v : *list) a.push_back(v);
    return a;
}

}  // namespace

std::string UserData::ToJson() const {
    nlohmann::ordered_json j;
    j["sound"] = sound;
    j["vibrate"] = vibrate;
    j["BGM"] = BGM;
    j["tutorialCount"] = tutorialCount;
    j["tutorial"] = tutorial;
    j["saveStar"] = ListJson(saveStar);
    j["skinUnlock"] = ListJson(skinUnlock);
    j["skinUsed"] = skinUsed;
    j["level"] = level;
    j["money"] = money;
    j["totalSkin"] = totalSkin;
    j["usedSkin"] = usedSkin;
    return j.dump();
}

std::optional<UserData> UserData::FromJson(std::string_view text) {
    try {
        return Parse(text);
    } catch (const std::exception&) {  // the parser reports through is_discarded; this is a backstop
        return std::nullopt;
    }
}

std::optional<UserData> UserData::Parse(std::string_view text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserData d;
    bool ok = ReadMember(j, "sound", d.sound) && ReadMember(j, "vibrate", d.vibrate) &&
              ReadMember(j, "BGM", d.BGM) && ReadMember(j, "tutorialCount", d.tutorialCount) &&
              ReadMember(j, "tutorial", d.tutorial) && ReadList(j, "saveStar", d.saveStar) &&
              ReadList(j, "skinUnlock", d.skinUnlock) && ReadMember(j, "skinUsed", d.skinUsed) &&
              ReadMember(j, "level", d.level) && ReadMember(j, "money", d.money) &&
              ReadMember(j, "totalSkin", d.totalSkin) && ReadMember(j, "usedSkin", d.usedSkin);
    if (!ok) return std::nullopt;
    return d;
}

UserData UserData::Load() {
    engine::Prefs& prefs = engine::Prefs::Current();
    std::string text = prefs.GetString(KEY, "");
    if (text.empty()) return UserData{};
    if (auto d = FromJson(text)) {
        d->RepairRanges();
        return *d;
    }
    prefs.SetString(UNREADABLE_KEY, text);
    DevLog::LogWarning(std::string("The saved record under \"") + KEY +
                       "\" is not readable; starting from a fresh record. Its text is kept under \"" +
                       UNREADABLE_KEY + "\".");
    return UserData{};
}

void UserData::RepairRanges() {
    auto atLeast = [](int& value, int least, const char* member) {
        if (value >= least) return;
        DevLog::LogWarning(std::string("The saved record's ") + member + " was " + std::to_string(value) +
                           "; it is " + std::to_string(least) + " now.");
        value = least;
    };
    atLeast(level, 1, "level");
    atLeast(money, 0, "money");
    atLeast(totalSkin, 0, "totalSkin");
    atLeast(tutorialCount, 0, "tutorialCount");
}

void UserData::Save() const {
    engine::Prefs& prefs = engine::Prefs::Current();
    prefs.SetString(KEY, ToJson());
    prefs.Save();
}

void UserData::SaveStar() {
    if (!saveStar) saveStar = std::vector<int>(STAR_COUNT, 0);
    engine::Prefs& prefs = engine::Prefs::Current();
    for (size_t i = 0; i < saveStar->size(); ++i)
        prefs.SetInt("SaveStar" + std::to_string(i), (*saveStar)[i]);
}

void UserData::LoadStar() {
    if (!saveStar) saveStar = std::vector<int>(STAR_COUNT, 0);
    engine::Prefs& prefs = engine::Prefs::Current();
    for (size_t i = 0; i < saveStar->size(); ++i)
        (*saveStar)[i] = prefs.GetInt("SaveStar" + std::to_string(i), 0);
}

void UserData::SaveSkinUnlock() {
    if (!skinUnlock) skinUnlock = std::vector<bool>(SKIN_UNLOCK_COUNT, false);
    for (size_t i = 0; i < skinUnlock->size(); ++i)
        PrefsExt::SetBool("SkinUnlock" + std::to_string(i), (*skinUnlock)[i]);
}

void UserData::LoadSkinUnlock() {
    if (!skinUnlock) skinUnlock = std::vector<bool>(SKIN_UNLOCK_COUNT, false);
    for (size_t i = 0; i < skinUnlock->size(); ++i)
        (*skinUnlock)[i] = PrefsExt::GetBool("SkinUnlock" + std::to_string(i));
}
