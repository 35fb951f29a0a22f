#pragma once
// Draws the UI's overlay list over the finished scene: one upload when the list
// changed, then one draw call per batch (texture or clip change). Internal to the
// renderer.
#include <cstddef>
#include <cstdint>

#include "engine/render/gl/Gl.h"

namespace engine {

class GpuResources;
struct GlCache;
struct OverlayList;
struct RenderStats;
namespace gl {
class Program;
}

class OverlayPass {
public:
    void Create();
    void Release();
    void Forget();
    // `screenW` x `screenH`: the overlay's coordinate space (Screen pixels), drawn
    // over the whole viewport of `drawableW` x `drawableH`. `programs`: the plain,
    // textured and distance-field overlay programs.
    void Draw(const OverlayList& list, const gl::Program* const programs[3], GpuResources& res,
              GlCache& cache, int screenW, int screenH, int drawableW, int drawableH, RenderStats& stats);

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    const OverlayList* uploaded_ = nullptr;
    uint64_t uploadedVersion_ = 0;
    double area_[3] = {};  // the uploaded list's area per program, in Screen pixels
};

}  // namespace engine
