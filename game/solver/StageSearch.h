#pragma once
// The search for a win (docs/solver.md): from the moment play starts, over the
// goals the stage has left (keys, key buttons, crates to push onto them, trap
// buttons, the exit), depth first. At each step the guards' cones are recorded
// ahead in a copy of the game, a walk to each goal is planned on the grid in
// time, and each plan is walked in the real game in a copy of its own: a plan
// the game refutes (the player seen) marks where and when, and is planned again
// around it; a plan that reaches its goal goes on from the state it reached.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solver/LiveRun.h"
#include "game/solver/ProcessCopy.h"

struct SearchBudget {
    SolveClock::time_point deadline;  // a wall-clock limit, beyond the work limit
    long long workLimit = 0;          // SearchWork() the search may reach
    CopyLimits copies;
    int horizonFrames = 1500;  // how far ahead the cones are recorded
    int maxRepairs = 6;        // replans of one goal after the game refuted it
    bool countWays = false;    // go on after a win, counting the ways (up to MAX_WAYS)
};

inline constexpr int MAX_WAYS = 6;

// Searches from the state `run` is in. The result: {"won": bool, "steps": [...],
// "order": [goal names], "reasons": [...], "ways": n, "frames": simulated frames,
// "plans": plans walked, "refuted": plans the game refuted, "budget": true when
// time ran out}.
nlohmann::json SearchFrom(LiveRun& run, const SearchBudget& budget, const std::vector<std::string>& used);

nlohmann::json StepsJson(const std::vector<ScriptStep>& steps);
std::vector<ScriptStep> StepsFromJson(const nlohmann::json& j);
