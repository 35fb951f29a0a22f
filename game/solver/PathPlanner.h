#pragma once
// Plans a walk over the stage's grid in time: from where the player stands now
// to a cell, at the player's speed, waiting where it must, through cells no cone
// sees at the moment the player is there (the recorded timeline, widened by a
// margin of space and time). An A* over (cell, time) with waits, in the manner
// of safe-interval planning; the real game checks every plan it gives.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "game/solver/ConeTimeline.h"
#include "game/solver/StageMap.h"

// A stretch of floor and time the real game has shown to be seen (a refuted plan).
struct SeenPlace {
    engine::Vec2 at{0};
    int frame = 0;
};

// Which cells are seen when, worked out as the planner asks and kept.
class ConeSafety {
public:
    ConeSafety(const StageMap& map, const ConeTimeline& timeline);

    // Seen within the time margin around `frame`.
    bool Unsafe(int ix, int iz, int frame);
    void AddSeen(SeenPlace place) { seen_.push_back(place); }
    // Cones left out (bit per cone): the planner asks "would the way be free without it?".
    uint64_t ignoredCones = 0;
    bool ignoreAll = false;
    // Before this frame nothing counts as seen: the plan starts where the real game
    // has the player unseen now, and the margin would otherwise hold them there.
    int graceUntil = 0;
    // 0: the cone widened by the full margin; 1: by a narrow one, for ways the full
    // margin closes (a gap by a wall's end).
    int tightness = 0;

    const ConeTimeline& timeline() const { return timeline_; }

private:
    bool SeenAtSample(int ix, int iz, int sample);

    const StageMap& map_;
    const ConeTimeline& timeline_;
    int samples_ = 0;
    std::vector<int8_t> memo_[2];  // per tightness, cell and sample: -1 not worked out, 0 free, 2 + cone seen
    std::vector<SeenPlace> seen_;
};

struct Waypoint {
    engine::Vec2 at{0};
    double departFrame = 0;  // leave it no sooner than this frame
    bool waits = false;      // the plan stands still here (else the walk may cut the corner)
};

struct PlanResult {
    enum class Fail { NONE, UNREACHABLE, SEEN, LIMIT };
    Fail fail = Fail::NONE;
    std::vector<Waypoint> path;
    double arrivalFrame = 0;
};

// From `from` at `fromFrame` to the cell of `to`. `avoid` are points whose
// neighbourhood must not be walked over (trap buttons not meant to be pressed).
PlanResult PlanWalk(const StageMap& map, ConeSafety& safety, engine::Vec2 from, int fromFrame,
                    engine::Vec2 to, const std::vector<engine::Vec2>& avoid, double frameSeconds);
