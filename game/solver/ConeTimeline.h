#pragma once
// The guards' cones over time, as the real game moves them: recorded frame by
// frame in a copy of the running game in which the player has been taken out
// (so no cone sees anyone and no guard stops), from the frame a plan starts.
// `Sees` is the cone's own detection rule (reach, opening, a clear line to the
// player's pivot through the physics world), widened by a safety margin when
// planning.
#include <vector>

#include "engine/math/Math.h"

struct ConePose {
    engine::Vec3 eye{0};
    engine::Vec3 forward{0, 0, 1};
    float radius = 0;
    float halfAngle = 0;  // degrees
    int obstacleMask = 0;
    bool live = true;  // the cone still searches (its object is active)
};

struct ConeTimeline {
    int startFrame = 0;  // frame (counted from the start of play) of poses[0]
    int cones = 0;
    std::vector<ConePose> poses;  // frame-major: poses[f * cones + c]

    int frames() const { return cones > 0 ? static_cast<int>(poses.size()) / cones : 0; }
    // The pose at `frame` (clamped to the recording).
    const ConePose& At(int frame, int cone) const;
};

// Would `pose` see a player whose pivot stands at `p` (floor plan x, z)?
// `extraReach` (metres) and `extraDegrees` widen the cone; `sideRays` also
// looks at points that far to either side (a body a little off its cell).
bool Sees(const ConePose& pose, engine::Vec2 p, float playerRadius, float extraReach = 0,
          float extraDegrees = 0, float sideRays = 0);

// The poses of the stage's cones now.
void RecordPoses(std::vector<ConePose>& out);
