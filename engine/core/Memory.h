#pragma once
// Memory the game has freed stays with the process until the allocator gives it
// back; after a load (the old stage gone, images uploaded and let go) the free
// pages are handed back to the system at once, so the resident size shows what
// the game holds.

namespace engine::Memory {

// Returns free heap pages to the system; cheap next to a load (a level load with
// it takes 38 us in bench/flow_bench). Where the C library offers no way to do so,
// nothing happens.
void ReleaseFree();

}  // namespace engine::Memory
