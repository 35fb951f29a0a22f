#pragma once
// A stage-like frame for measuring the renderer (bench/render_bench.cpp, and the
// game's --bench-render): boxes in three materials, translucent vision fans
// rebuilt every frame, particle systems and a UI overlay of panels and text-sized
// quads; optionally the rest of a stage too: the ground, the sky, guards with blob
// shadows.
//
// A scene for measuring only, so it lives in bench/ (the object library
// tiptoe_bench_scenes, which the game builds in), not in the engine library.
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"

namespace engine {
class MeshFilter;
}

namespace bench {

struct StageBenchSize {
    int boxes = 300;
    int cones = 20;
    int particles = 300;
    int overlayQuads = 200;
    int texts = 50;
    int glyphsPerText = 12;
    // The ground plane, the sky and a capsule body with a blob shadow per fan.
    bool fullStage = false;
};

class StageBench {
public:
    // Builds the scene in the current engine's scene (camera, light, sky included).
    explicit StageBench(const StageBenchSize& size = {});
    ~StageBench();
    StageBench(const StageBench&) = delete;
    StageBench& operator=(const StageBench&) = delete;

    // The per-frame work the game does besides drawing: the fans rebuilt (as the
    // vision cones do after every frame) at time `t`.
    void Update(float t);
    const engine::OverlayList& overlay() const { return overlay_; }

private:
    StageBenchSize size_;
    engine::Material ground_, wall_[3], fan_, spark_, sky_, panel_;
    engine::Image atlas_;
    std::vector<std::unique_ptr<engine::Mesh>> fans_;
    std::vector<engine::Ref<engine::MeshFilter>> fanFilters_;
    std::vector<engine::Vec3> points_;
    std::vector<int> triangles_;
    engine::OverlayList overlay_;
};

}  // namespace bench
