#pragma once
// How hard a won stage is, measured on the winning run in the real game:
//  - length: seconds of play from the HUD to stepping into the exit;
//  - the closest call: the least time by which a cone missed the player (had
//    the player stood at that spot that much earlier or later, a cone would have
//    seen them) and the least distance from the player to a cone's seen area;
//  - ways: how many distinct orders of goals the search found winning;
//  - slack: how long the start of the walk may be put off and still win;
//  - one score from 0 (a walk in the park) to 100, documented in docs/solver.md.
#include <nlohmann/json.hpp>

struct Difficulty {
    double lengthSeconds = 0;
    double marginSeconds = 0;  // capped at MARGIN_CAP_SECONDS
    double marginMetres = 0;   // capped at MARGIN_CAP_METRES
    int ways = 1;
    double slackSeconds = 0;  // capped at SLACK_CAP_SECONDS
    double score = 0;

    static constexpr double MARGIN_CAP_SECONDS = 3.0;
    static constexpr double MARGIN_CAP_METRES = 2.0;
    static constexpr double SLACK_CAP_SECONDS = 3.0;
    static constexpr double LENGTH_FULL_SECONDS = 30.0;

    // The score from the figures above.
    void Score();
    nlohmann::json ToJson() const;
};
