#include "game/solver/Difficulty.h"

#include <algorithm>

void Difficulty::Score() {
    auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
    double length = clamp01(lengthSeconds / LENGTH_FULL_SECONDS);
    double closeInTime = 1 - clamp01(marginSeconds / MARGIN_CAP_SECONDS);
    double closeInSpace = 1 - clamp01(marginMetres / MARGIN_CAP_METRES);
    double tight = 1 - clamp01(slackSeconds / SLACK_CAP_SECONDS);
    double few = 1.0 / std::max(1, ways);
    score = 100 * (0.2 * length + 0.25 * closeInTime + 0.2 * closeInSpace + 0.25 * tight + 0.1 * few);
}

nlohmann::json Difficulty::ToJson() const {
    auto r = [](double v) { return static_cast<double>(static_cast<long long>(v * 100 + 0.5)) / 100; };
    return {{"lengthSeconds", r(lengthSeconds)}, {"marginSeconds", r(marginSeconds)},
            {"marginMetres", r(marginMetres)},   {"ways", ways},
            {"slackSeconds", r(slackSeconds)},   {"score", r(score)}};
}
