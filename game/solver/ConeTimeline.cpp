#include "game/solver/ConeTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/gameplay/FieldOfView.h"

using engine::Vec2;
using engine::Vec3;

const ConePose& ConeTimeline::At(int frame, int cone) const {
    int f = std::clamp(frame - startFrame, 0, std::max(0, frames() - 1));
    return poses[static_cast<size_t>(f * cones + cone)];
}

namespace {

bool ClearLine(const ConePose& pose, Vec2 p) {
    Vec3 target(p.x, pose.eye.y, p.y);
    Vec3 to = target - pose.eye;
    float d = glm::length(to);
    if (d < 1e-4f) return true;
    engine::RaycastHit hit;
    return !engine::Physics::Raycast(pose.eye, to / d, d, pose.obstacleMask, hit);
}

}  // namespace

bool Sees(const ConePose& pose, Vec2 p, float playerRadius, float extraReach, float extraDegrees,
          float sideRays) {
    if (!pose.live) return false;
    Vec2 to(p.x - pose.eye.x, p.y - pose.eye.z);
    float d = glm::length(to);
    // The cone's sphere query finds the body when it touches it; the angle and the
    // line are then taken to the pivot.
    if (d > pose.radius + playerRadius + extraReach) return false;
    if (d > 1e-4f) {
        Vec3 dir(to.x / d, (0.f - pose.eye.y) / d, to.y / d);
        float cosine = glm::dot(glm::normalize(dir), pose.forward);
        float angle = std::acos(std::clamp(cosine, -1.f, 1.f)) * engine::math::RAD2DEG;
        if (!(angle < pose.halfAngle + extraDegrees)) return false;
    }
    if (ClearLine(pose, p)) return true;
    if (sideRays > 0 && d > 1e-4f) {
        Vec2 side(-to.y / d * sideRays, to.x / d * sideRays);
        if (ClearLine(pose, p + side) || ClearLine(pose, p - side)) return true;
    }
    return false;
}

void RecordPoses(std::vector<ConePose>& out) {
    std::vector<FieldOfView*> cones;
    if (engine::Scene* scene = engine::Scene::Current()) scene->FindObjectsOfType(cones, true);
    for (FieldOfView* cone : cones) {
        ConePose pose;
        pose.eye = cone->transform().position();
        pose.forward = cone->transform().forward();
        pose.radius = cone->viewRadius;
        pose.halfAngle = cone->viewAngle / 2;
        pose.obstacleMask = cone->obstacleMask;
        pose.live = cone->gameObject().activeInHierarchy() && cone->enabled();
        out.push_back(pose);
    }
}
