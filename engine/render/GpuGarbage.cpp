#include "engine/render/GpuGarbage.h"

#include <vector>

#include "engine/platform/WindowEvents.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/Gl.h"

namespace engine::gpu {

namespace {
struct State {
    uint32_t generation = 1;
    std::vector<MeshGpu> queue;
};
// Never destroyed: meshes held in other statics queue their names during exit.
State& S() {
    static State* s = new State;
    return *s;
}

// Whoever holds GPU names (meshes, the renderer) must drop them when the context
// they were made in goes away, whether a renderer is alive then or not.
[[maybe_unused]] const int contextWatch = WindowEvents::Subscribe([](const WindowEvent& e) {
    if (e.type == WindowEventType::CONTEXT_LOST) BumpGeneration();
});
}  // namespace

uint32_t Generation() {
    return S().generation;
}

void BumpGeneration() {
    ++S().generation;
    S().queue.clear();
}

void QueueRelease(const MeshGpu& names) {
    if (names.generation != S().generation) return;
    if (names.vao || names.vbo || names.ibo) S().queue.push_back(names);
}

void DrainReleases() {
    for (const MeshGpu& m : S().queue) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    S().queue.clear();
}

}  // namespace engine::gpu
