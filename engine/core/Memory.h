#pragma once
// Memory the game has freed stays with the process until the allocator gives it
// back. After a load (the old stage gone, images uploaded and let go) the free
// heap is handed back, and what the process takes is measured honestly: its
// private dirty pages (anonymous and written memory, which only the process
// itself can give back), the heap in use, and the resident size beside them
// (which also counts clean pages of files that the system reclaims by itself).
#include <string>

namespace engine::Memory {

// Returns free heap pages to the system, on a helper thread: with a large heap
// that takes a few milliseconds, which a frame must not wait for. Where the
// system offers no way to do it, nothing happens.
void ReleaseFree();
// Waits until the release under way, if any, is done (measurements, tests).
void WaitForRelease();

// Kilobytes, -1 where the system does not say.
struct Usage {
    long privateDirtyKb = -1;  // Private_Dirty of /proc/self/smaps_rollup
    long residentKb = -1;      // Rss of the same
    long heapInUseKb = -1;     // the allocator's, in use by the program (mallinfo2)
    long heapFreeKb = -1;      // held by the allocator but free
};
Usage Measure();
// "private dirty 50.6 MB (heap in use 12.1 MB, free 0.3 MB), resident 62.4 MB"
std::string Describe(const Usage& usage);

}  // namespace engine::Memory
