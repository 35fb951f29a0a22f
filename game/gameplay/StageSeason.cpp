#include "game/gameplay/StageSeason.h"

#include <string>

#include "game/core/DevLog.h"
#include "game/flow/GameManager.h"

namespace StageSeason {

int Current() {
    GameManager* gm = GameManager::Instance();
    return gm ? GameManager::SeasonIndex(gm->Level()) : 0;
}

engine::Material* Pick(const std::vector<engine::Material*>& list, int season, const char* who) {
    if (season >= 0 && season < static_cast<int>(list.size())) return list[static_cast<size_t>(season)];
    DevLog::LogWarning(std::string(who) + ": no material for season " + std::to_string(season));
    return nullptr;
}

}  // namespace StageSeason
