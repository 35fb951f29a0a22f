#pragma once
// The island's ground round a stage (the season's scenery): a wide cylinder whose
// top lies just under the yard's floor. Where the floor covers it, that top can
// never show, yet a software rasteriser still tests each of its fragments against
// the depth buffer: about half the screen in play. On Start this cuts the floor's
// rectangle (1 cm in from its edges) out of the ground's top, and the renderer
// keeps taking the ground for the whole cylinder when it works out what the ground
// hides (MeshFilter::occluder), which holds because the floor lies over the cut.
//
// The floor is the stage's WallRect piece tagged "Ground", found under the same
// root as this object (the scenery is a child of the stage). Without one, or with
// one that does not lie inside the ground's top and through its plane, the ground
// stays whole.
#include <memory>

#include "engine/object/Component.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class IslandGround : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "IslandGround";
    static constexpr float INSET = 0.01f;  // metres the cut stays inside the floor's edges

    // The ground as drawn now; none while it is whole.
    const engine::Mesh* cutMesh() const { return mesh_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::Mesh> mesh_;
};
