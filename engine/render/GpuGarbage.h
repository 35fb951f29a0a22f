#pragma once
// GL names outlive nothing: objects that own GPU copies (meshes) queue their names
// here when they die, and the renderer deletes them at the start of its next frame
// with its context current. Names from before a lost context are never deleted
// (they are gone with it): each carries the context generation it was made in.
#include <cstdint>

namespace engine {

struct MeshGpu;

namespace gpu {
uint32_t Generation();
// The context was lost or replaced: every name made so far is invalid.
void BumpGeneration();
void QueueRelease(const MeshGpu& names);
// Deletes what was queued (a context of the current generation must be current).
void DrainReleases();
}  // namespace gpu

}  // namespace engine
