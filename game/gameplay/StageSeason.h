#pragma once
// The season a stage piece dresses for: read by each piece on its own first
// frame from the saved level, the same index GameManager uses for the scenery
// and the sky (2 is snow).
#include <vector>

namespace engine {
class Material;
}

namespace StageSeason {

// The season of the saved level; 0 without a GameManager.
int Current();
// `list[season]`, or none (after a warning naming `who`) when the list is too short.
engine::Material* Pick(const std::vector<engine::Material*>& list, int season, const char* who);

}  // namespace StageSeason
