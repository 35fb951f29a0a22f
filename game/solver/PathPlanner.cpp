#include "game/solver/PathPlanner.h"

#include "game/solver/LiveRun.h"

#include <algorithm>
#include <cmath>
#include <queue>

using engine::Vec2;

namespace {

// Cone poses are looked at every SAMPLE frames; a cell counts as seen when any
// sample within MARGIN_FRAMES of the moment sees it (the cone itself looks every
// 0.2 s, at a phase the plan does not know).
constexpr int SAMPLE = 3;
constexpr int MARGIN_FRAMES = 9;
// The cone widened for planning: reach, opening, and rays to either side of the pivot.
constexpr float EXTRA_REACH[] = {0.25f, 0.08f};
constexpr float EXTRA_DEGREES[] = {6.f, 2.f};
constexpr float SIDE_RAYS[] = {0.12f, 0.f};
// A place a refuted plan was seen at stays out of bounds this far and this long.
constexpr float SEEN_RADIUS = 0.7f;
constexpr int SEEN_FRAMES = 45;
// Time is bucketed by this many frames; a wait lasts one bucket.
constexpr int BUCKET = 6;
constexpr size_t MAX_EXPANSIONS = 1500000;
// A plan reaches its goal within this many frames (15 s) or not at all.
constexpr int MAX_PLAN_FRAMES = 900;
// Weighted A*: the first way found, not the quickest, is what a search over the
// real game needs; the weight keeps a long wait from flooding the open list.
constexpr double HEURISTIC_WEIGHT = 2.0;

struct Move {
    int dx, dz;
};
constexpr Move MOVES[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},  {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
                          {2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {1, 2}, {1, -2}, {-1, 2}, {-1, -2}};

}  // namespace

ConeSafety::ConeSafety(const StageMap& map, const ConeTimeline& timeline) : map_(map), timeline_(timeline) {
    samples_ = timeline.frames() / SAMPLE + 1;
    for (auto& memo : memo_)
        memo.assign(static_cast<size_t>(map.nx * map.nz) * static_cast<size_t>(samples_), -1);
}

bool ConeSafety::SeenAtSample(int ix, int iz, int sample) {
    sample = std::clamp(sample, 0, samples_ - 1);
    size_t key =
        static_cast<size_t>(map_.Index(ix, iz)) * static_cast<size_t>(samples_) + static_cast<size_t>(sample);
    const int t = tightness > 0 ? 1 : 0;
    int8_t& m = memo_[t][key];
    if (m < 0) {
        m = 0;
        Vec2 p = map_.Centre(ix, iz);
        int frame = timeline_.startFrame + sample * SAMPLE;
        for (int c = 0; c < timeline_.cones && m == 0; ++c)
            if (Sees(timeline_.At(frame, c), p, map_.playerRadius, EXTRA_REACH[t], EXTRA_DEGREES[t],
                     SIDE_RAYS[t]))
                m = static_cast<int8_t>(2 + c);  // which cone, for the ignore mask
    }
    if (m == 0) return false;
    int cone = m - 2;
    return !(cone < 64 && (ignoredCones >> cone & 1u));
}

bool ConeSafety::Unsafe(int ix, int iz, int frame) {
    if (ignoreAll || frame < graceUntil) return false;
    Vec2 p = map_.Centre(ix, iz);
    for (const SeenPlace& s : seen_)
        if (std::abs(frame - s.frame) <= SEEN_FRAMES && glm::length(p - s.at) < SEEN_RADIUS) return true;
    int first = (frame - timeline_.startFrame - MARGIN_FRAMES) / SAMPLE;
    int last = (frame - timeline_.startFrame + MARGIN_FRAMES) / SAMPLE;
    for (int s = std::max(0, first); s <= last; ++s)
        if (SeenAtSample(ix, iz, s)) return true;
    return false;
}

namespace {

PlanResult PlanWithGrace(const StageMap& map, ConeSafety& safety, Vec2 from, int fromFrame, Vec2 to,
                         const std::vector<Vec2>& avoid, double frameSeconds, int grace) {
    PlanResult result;
    safety.graceUntil = fromFrame + grace;
    int sx, sz, gx, gz;
    if (!map.NearestFree(from, sx, sz) || !map.NearestFree(to, gx, gz)) {
        result.fail = PlanResult::Fail::UNREACHABLE;
        return result;
    }
    const int cells = map.nx * map.nz;
    auto avoided = [&](int ix, int iz) {
        Vec2 c = map.Centre(ix, iz);
        for (Vec2 a : avoid)
            if (glm::length(c - a) < 0.45f + map.playerRadius) return true;
        return false;
    };
    // Cells the walk may not enter at all (for a straight line between cells too).
    std::vector<unsigned char> closedCell(static_cast<size_t>(cells), 0);
    for (int iz = 0; iz < map.nz; ++iz)
        for (int ix = 0; ix < map.nx; ++ix)
            closedCell[static_cast<size_t>(map.Index(ix, iz))] = !map.Free(ix, iz) || avoided(ix, iz);
    closedCell[static_cast<size_t>(map.Index(sx, sz))] = 0;

    const double framesPerMetre = 1.0 / (static_cast<double>(map.speed) * frameSeconds);
    // No later than the cones were recorded to (a stage with no guard has no record to end).
    const int endFrame = safety.timeline().cones == 0
                             ? fromFrame + MAX_PLAN_FRAMES
                             : std::min(safety.timeline().startFrame + safety.timeline().frames(),
                                        fromFrame + MAX_PLAN_FRAMES);
    auto lineFree = [&](int ax, int az, int bx, int bz) {
        int steps = std::max(std::abs(bx - ax), std::abs(bz - az)) * 2;
        for (int k = 1; k <= steps; ++k) {
            float f = static_cast<float>(k) / static_cast<float>(steps);
            int x = static_cast<int>(std::lround(ax + (bx - ax) * f));
            int z = static_cast<int>(std::lround(az + (bz - az) * f));
            if (!map.Inside(x, z) || closedCell[static_cast<size_t>(map.Index(x, z))]) return false;
        }
        return true;
    };

    struct Node {
        int cell;
        double frame;
        int parent;
    };
    std::vector<Node> nodes;
    const int buckets = (endFrame - fromFrame) / BUCKET + 2;
    std::vector<unsigned char> visited(static_cast<size_t>(cells) * static_cast<size_t>(std::max(1, buckets)),
                                       0);
    using Entry = std::pair<double, int>;  // f, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto key = [&](int cell, double frame) {
        int bucket = std::clamp(static_cast<int>((frame - fromFrame) / BUCKET), 0, buckets - 1);
        return static_cast<size_t>(cell) * static_cast<size_t>(buckets) + static_cast<size_t>(bucket);
    };
    auto heuristic = [&](int cell) {
        Vec2 c = map.Centre(cell % map.nx, cell / map.nx);
        return static_cast<double>(glm::length(c - map.Centre(gx, gz))) * framesPerMetre;
    };
    auto push = [&](int cell, double frame, int parent) {
        size_t k = key(cell, frame);
        if (visited[k]) return;
        visited[k] = 1;
        nodes.push_back({cell, frame, parent});
        open.push({frame + HEURISTIC_WEIGHT * heuristic(cell), static_cast<int>(nodes.size()) - 1});
    };
    // The first step from the exact spot to its cell's centre.
    double startFrame =
        fromFrame + static_cast<double>(glm::length(map.Centre(sx, sz) - from)) * framesPerMetre;
    push(map.Index(sx, sz), startFrame, -1);
    int goal = -1;
    size_t expansions = 0;
    while (!open.empty() && goal < 0) {
        int n = open.top().second;
        open.pop();
        ++SearchWork();
        if (++expansions > MAX_EXPANSIONS) {
            result.fail = PlanResult::Fail::LIMIT;
            return result;
        }
        Node node = nodes[static_cast<size_t>(n)];
        int cx = node.cell % map.nx, cz = node.cell / map.nx;
        if (cx == gx && cz == gz) {
            goal = n;
            break;
        }
        if (node.frame > endFrame) continue;
        for (const Move& m : MOVES) {
            int x = cx + m.dx, z = cz + m.dz;
            if (!map.Inside(x, z) || closedCell[static_cast<size_t>(map.Index(x, z))]) continue;
            if ((std::abs(m.dx) == 2 || std::abs(m.dz) == 2) && !lineFree(cx, cz, x, z)) continue;
            if (m.dx != 0 && m.dz != 0 &&
                (closedCell[static_cast<size_t>(map.Index(cx + (m.dx > 0 ? 1 : -1), cz))] ||
                 closedCell[static_cast<size_t>(map.Index(cx, cz + (m.dz > 0 ? 1 : -1)))]))
                continue;
            double length = std::hypot(m.dx, m.dz) * StageMap::CELL;
            double arrive = node.frame + length * framesPerMetre;
            if (safety.Unsafe(x, z, static_cast<int>(arrive))) continue;
            push(map.Index(x, z), arrive, n);
        }
        // Waiting: never in the wind (it blows a standing player three times as hard).
        if (!map.windy[static_cast<size_t>(node.cell)]) {
            double until = node.frame + BUCKET;
            bool ok = true;
            for (int f = static_cast<int>(node.frame) + SAMPLE; f <= static_cast<int>(until) && ok;
                 f += SAMPLE)
                ok = !safety.Unsafe(cx, cz, f);
            if (ok) push(node.cell, until, n);
        }
    }
    if (goal < 0) {
        result.fail = PlanResult::Fail::SEEN;
        return result;
    }
    std::vector<Node> chain;
    for (int n = goal; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        chain.push_back(nodes[static_cast<size_t>(n)]);
    std::reverse(chain.begin(), chain.end());
    for (const Node& n : chain) {
        Vec2 at = map.Centre(n.cell % map.nx, n.cell / map.nx);
        if (!result.path.empty() && result.path.back().at == at) {
            result.path.back().departFrame = n.frame;  // a wait there
            result.path.back().waits = true;
            continue;
        }
        result.path.push_back({at, n.frame, false});
    }
    result.arrivalFrame = chain.back().frame;
    return result;
}

}  // namespace

PlanResult PlanWalk(const StageMap& map, ConeSafety& safety, Vec2 from, int fromFrame, Vec2 to,
                    const std::vector<Vec2>& avoid, double frameSeconds) {
    // The widened cone may hold a player who is unseen now where they stand; give
    // the first moments more grace, one step at a time (the real game judges).
    PlanResult r;
    struct Try {
        int tightness, grace;
    };
    for (Try t : {Try{0, MARGIN_FRAMES}, Try{0, 60}, Try{1, 60}}) {
        safety.tightness = t.tightness;
        r = PlanWithGrace(map, safety, from, fromFrame, to, avoid, frameSeconds, t.grace);
        if (r.fail != PlanResult::Fail::SEEN) return r;
    }
    return r;
}
