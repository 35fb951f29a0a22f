#include "game/stage/IslandGround.h"

#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "game/core/DevLog.h"
#include "game/stage/WallRect.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(IslandGround, r) {}

namespace {

// The floor's top rectangle, INSET in from its edges, in the ground's own space
// (x, z), when the floor's slab reaches through the plane of the ground's top.
bool CutFor(const Transform& ground, const Transform& floor, Vec2 (&hole)[4]) {
    Vec3 top[4], bottom[4];
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int c = 0; c < 4; ++c) {
        top[c] = floor.TransformPoint({corners[c][0], 0.5f, corners[c][1]});
        bottom[c] = floor.TransformPoint({corners[c][0], -0.5f, corners[c][1]});
    }
    for (int c = 0; c < 4; ++c) {
        Vec3 toNext = top[(c + 1) % 4] - top[c], toLast = top[(c + 3) % 4] - top[c];
        if (glm::length(toNext) <= 2 * IslandGround::INSET || glm::length(toLast) <= 2 * IslandGround::INSET)
            return false;
        Vec3 in = top[c] + IslandGround::INSET * (glm::normalize(toNext) + glm::normalize(toLast));
        Vec3 local = ground.InverseTransformPoint(in);
        // The cylinder's top is at y = 1 in its own space: the slab must stand through it.
        if (!(ground.InverseTransformPoint(top[c]).y >= 1.f &&
              ground.InverseTransformPoint(bottom[c]).y <= 1.f))
            return false;
        hole[c] = {local.x, local.z};
    }
    return true;
}

}  // namespace

void IslandGround::Start() {
    auto* filter = GetComponent<MeshFilter>();
    const Mesh* cylinder = Primitives::Get(PrimitiveType::CYLINDER);
    if (!filter || filter->mesh != cylinder) return;  // only the built-in cylinder is cut
    const Transform* root = &transform();
    while (root->parent()) root = root->parent();
    std::vector<WallRect*> pieces;
    root->gameObject().GetComponentsInChildren(pieces);
    for (WallRect* piece : pieces) {
        if (!piece->gameObject().CompareTag("Ground")) continue;
        Vec2 hole[4];
        std::unique_ptr<Mesh> cut;
        if (CutFor(transform(), piece->transform(), hole)) cut = Primitives::CylinderWithHole(hole);
        if (!cut) {
            DevLog::LogWarning("IslandGround on \"" + gameObject().Path() + "\": the floor \"" +
                               piece->gameObject().Path() +
                               "\" does not lie on the ground's top; drawn whole");
            continue;
        }
        mesh_ = std::move(cut);
        filter->mesh = mesh_.get();
        filter->occluder = cylinder;
        return;
    }
}

void IslandGround::OnDestroy() {
    auto* filter = GetComponent<MeshFilter>();
    if (filter && mesh_ && filter->mesh == mesh_.get()) {
        filter->mesh = Primitives::Get(PrimitiveType::CYLINDER);
        filter->occluder = nullptr;
    }
}
