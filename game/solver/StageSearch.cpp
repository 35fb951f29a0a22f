#include "game/solver/StageSearch.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/object/GameObject.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/PlayerController.h"
#include "game/solver/ConeTimeline.h"
#include "game/solver/PathPlanner.h"
#include "game/solver/StageMap.h"

using engine::Vec2;
using nlohmann::json;

json StepsJson(const std::vector<ScriptStep>& steps) {
    json out = json::array();
    for (const ScriptStep& s : steps)
        out.push_back(s.stick ? json::array({1, s.axes.x, s.axes.y}) : json::array({0, s.frames}));
    return out;
}

std::vector<ScriptStep> StepsFromJson(const json& j) {
    std::vector<ScriptStep> out;
    for (const json& s : j) {
        if (s[0].get<int>() == 1)
            out.push_back({true, Vec2(s[1].get<float>(), s[2].get<float>()), 0});
        else
            out.push_back({false, Vec2(0), s[1].get<int>()});
    }
    return out;
}

namespace {

// The cones ahead, recorded in a copy with the player taken out of the stage.
bool RecordTimeline(LiveRun& run, const SearchBudget& budget, ConeTimeline& timeline) {
    auto bytes = RunInCopy(
        [&] {
            if (PlayerController* p = PlayerController::OfStage()) p->gameObject().SetActive(false);
            std::vector<ConePose> poses;
            RecordPoses(poses);
            int cones = static_cast<int>(poses.size());
            for (int f = 0; f < budget.horizonFrames && cones > 0; ++f) {
                if (!run.Frame()) break;
                RecordPoses(poses);
            }
            std::string out(sizeof(int), '\0');
            std::memcpy(out.data(), &cones, sizeof(int));
            // The copy's frames are work done for this search (counted by the caller).
            out.append(reinterpret_cast<const char*>(poses.data()), poses.size() * sizeof(ConePose));
            return out;
        },
        budget.copies);
    if (!bytes || bytes->size() < sizeof(int)) return false;
    std::memcpy(&timeline.cones, bytes->data(), sizeof(int));
    SearchWork() += static_cast<long long>((bytes->size() - sizeof(int)) / sizeof(ConePose)) /
                    std::max(1, timeline.cones) * WORK_PER_FRAME;
    timeline.startFrame = run.frame();
    timeline.poses.resize((bytes->size() - sizeof(int)) / sizeof(ConePose));
    std::memcpy(timeline.poses.data(), bytes->data() + sizeof(int), timeline.poses.size() * sizeof(ConePose));
    if (timeline.cones == 0) {  // no guards: one harmless pose so lookups stay in range
        timeline.cones = 0;
    }
    return true;
}

std::vector<Vec2> TrapButtonsBut(const StageMap& map, const StageGoal& goal) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < map.buttons.size(); ++i) {
        EscapeButton* b = map.buttons[i].get();
        if (!b || !b->isTrapButton || static_cast<int>(i) == goal.button) continue;
        engine::Vec3 p = b->transform().position();
        out.push_back({p.x, p.z});
    }
    return out;
}

// Why no walk to `goal` could be planned, in words a designer can act on.
std::string Explain(const StageMap& map, const ConeTimeline& timeline, const StageGoal& goal, int frame,
                    double dt) {
    ConeSafety open(map, timeline);
    open.ignoreAll = true;
    std::vector<Vec2> avoid = TrapButtonsBut(map, goal);
    PlanResult free = PlanWalk(map, open, map.player, frame, goal.approach, avoid, dt);
    if (free.fail != PlanResult::Fail::NONE)
        return goal.name + " cannot be reached: the way there is walled in";
    for (int c = 0; c < timeline.cones && c < 64; ++c) {
        ConeSafety without(map, timeline);
        without.ignoredCones = uint64_t{1} << c;
        if (PlanWalk(map, without, map.player, frame, goal.approach, avoid, dt).fail ==
            PlanResult::Fail::NONE)
            return "every way to " + goal.name + " is seen by the cone of " +
                   map.coneNames[static_cast<size_t>(c)];
    }
    return "every way to " + goal.name + " is seen by the guards' cones";
}

void AddStats(json& into, const json& from) {
    for (const char* k : {"frames", "plans", "refuted", "copies"})
        into[k] = into.value(k, 0LL) + from.value(k, 0LL);
}

}  // namespace

json SearchFrom(LiveRun& run, const SearchBudget& budget, const std::vector<std::string>& used) {
    json out = {{"won", false}, {"reasons", json::array()}, {"ways", 0},    {"frames", 0LL},
                {"plans", 0LL}, {"refuted", 0LL},           {"copies", 0LL}};
    auto reason = [&](const std::string& r) {
        for (const json& e : out["reasons"])
            if (e == r) return;
        out["reasons"].push_back(r);
    };
    auto overBudget = [&] { return SolveClock::now() > budget.deadline || SearchWork() > budget.workLimit; };
    if (overBudget()) {
        out["budget"] = true;
        reason("the search budget ran out");
        return out;
    }
    StageMap map;
    if (!ReadStage(map, used)) {
        reason("the stage has no player");
        return out;
    }
    if (used.empty() && map.keys == 0) {
        int available = 0;
        for (const StageGoal& g : map.goals)
            if (g.kind == StageGoal::Kind::KEY || g.kind == StageGoal::Kind::KEY_BUTTON) ++available;
        if (available < map.totalKeys)
            reason("the exit needs " + std::to_string(map.totalKeys) + " keys and the stage has only " +
                   std::to_string(available));
    }
    if (map.keys >= map.totalKeys && std::none_of(map.goals.begin(), map.goals.end(), [](const StageGoal& g) {
            return g.kind == StageGoal::Kind::EXIT;
        }))
        reason("the stage has no exit");

    ConeTimeline timeline;
    out["copies"] = 1;
    if (!RecordTimeline(run, budget, timeline)) {
        reason("a copy of the game died while recording the cones (the memory budget?)");
        return out;
    }
    out["frames"] = static_cast<long long>(timeline.frames());
    const double dt = run.frameSeconds();

    struct Candidate {
        StageGoal goal;
        PlanResult plan;
    };
    ConeSafety safety(map, timeline);
    std::vector<Candidate> candidates;
    std::vector<StageGoal> unplanned;  // explained only if nothing else wins from here
    for (const StageGoal& g : map.goals) {
        PlanResult plan =
            PlanWalk(map, safety, map.player, run.frame(), g.approach, TrapButtonsBut(map, g), dt);
        if (plan.fail == PlanResult::Fail::NONE)
            candidates.push_back({g, std::move(plan)});
        else if (g.kind != StageGoal::Kind::TRAP_BUTTON && g.kind != StageGoal::Kind::CRATE_PUSH)
            unplanned.push_back(g);
    }
    // Soonest first; a trap button goes first when it is near, since a caged guard
    // makes everything after it easier.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        auto cost = [](const Candidate& c) {
            return c.plan.arrivalFrame - (c.goal.kind == StageGoal::Kind::TRAP_BUTTON ? 90.0 : 0.0);
        };
        return cost(a) < cost(b);
    });

    json best;
    int ways = 0;
    for (Candidate& c : candidates) {
        for (int attempt = 0; attempt <= budget.maxRepairs; ++attempt) {
            if (overBudget()) {
                out["budget"] = true;
                reason("the search budget ran out");
                break;
            }
            auto bytes = RunInCopy(
                [&] {
                    long long before = run.simulatedFrames();
                    long long workBefore = SearchWork();
                    WalkOutcome w = Walk(run, map, c.plan.path, c.goal);
                    json r;
                    if (w.kind == WalkOutcome::Kind::WON) {
                        r = {{"won", true},
                             {"steps", StepsJson(run.steps)},
                             {"order", json::array()},
                             {"ways", 1}};
                    } else if (w.kind == WalkOutcome::Kind::REACHED) {
                        std::vector<std::string> done = used;
                        done.insert(done.end(), w.achieved.begin(), w.achieved.end());
                        if (std::find(done.begin(), done.end(), c.goal.name) == done.end())
                            done.push_back(c.goal.name);
                        r = SearchFrom(run, budget, done);
                    } else {
                        r = {{"won", false},
                             {"walk", w.kind == WalkOutcome::Kind::LOST ? "seen" : "stuck"},
                             {"at", {w.at.x, w.at.y}},
                             {"frame", w.frame},
                             {"cone", w.cone}};
                    }
                    r["frames"] = r.value("frames", 0LL) + (run.simulatedFrames() - before);
                    r["work"] = SearchWork() - workBefore;
                    r["plans"] = r.value("plans", 0LL) + 1;
                    r["copies"] = r.value("copies", 0LL) + 1;
                    if (r.value("won", false)) {
                        json order = json::array({c.goal.name});
                        for (const json& o : r["order"]) order.push_back(o);
                        r["order"] = order;
                    }
                    return r.dump();
                },
                budget.copies);
            if (!bytes) {
                reason("a copy of the game died while walking to " + c.goal.name + " (the memory budget?)");
                break;
            }
            json r = json::parse(*bytes, nullptr, false);
            if (r.is_discarded()) break;
            SearchWork() += r.value("work", 0LL);
            AddStats(out, r);
            if (r.value("budget", false)) out["budget"] = true;
            if (r.value("won", false)) {
                ways += std::max(1, r.value("ways", 1));
                if (best.is_null()) best = r;
                break;
            }
            if (r.contains("walk")) {
                out["refuted"] = out.value("refuted", 0LL) + 1;
                Vec2 at(r["at"][0].get<float>(), r["at"][1].get<float>());
                // Seen or stuck, that place at that time is out of bounds for the next plan.
                bool stuck = r["walk"] == "stuck";
                if (stuck) reason("the walk to " + c.goal.name + " got stuck at " + PlaceText(at));
                safety.AddSeen({at, r["frame"].get<int>()});
                PlanResult again = PlanWalk(map, safety, map.player, run.frame(), c.goal.approach,
                                            TrapButtonsBut(map, c.goal), dt);
                if (again.fail != PlanResult::Fail::NONE) {
                    int cone = r.value("cone", -1);
                    std::string who = cone >= 0 && cone < static_cast<int>(map.coneNames.size())
                                          ? map.coneNames[static_cast<size_t>(cone)]
                                          : std::string("a guard");
                    reason("every way to " + c.goal.name + " the game tried was seen by the cone of " + who);
                    break;
                }
                c.plan = std::move(again);
                continue;
            }
            for (const json& e : r["reasons"]) reason(e.get<std::string>());
            break;
        }
        if (!best.is_null() && (!budget.countWays || ways >= MAX_WAYS)) break;
        if (out.value("budget", false)) break;
    }
    if (best.is_null() && !out.value("budget", false))
        for (const StageGoal& g : unplanned) reason(Explain(map, timeline, g, run.frame(), dt));
    if (!best.is_null()) {
        json stats = out;
        out = best;
        for (const char* k : {"frames", "plans", "refuted", "copies"}) out[k] = stats[k];
        out["ways"] = std::min(ways, MAX_WAYS);
        out.erase("reasons");
    }
    return out;
}
