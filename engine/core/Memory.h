#pragma once
// Memory the game has freed stays with the process until the allocator gives it
// back, and code that ran once (start-up, the GL driver's shader compiler) stays
// mapped in after it ran. After a load (the old stage gone, images uploaded and
// let go) both are handed back at once, so the resident size shows what the game
// holds and uses.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::Memory {

// Returns free heap pages to the system, then lets go of the clean pages of
// read-only file mappings (DropCleanFilePages), on a helper thread: with the GL
// driver loaded that takes several milliseconds (mostly the kernel's), which a
// frame must not wait for. Where the system offers no way to do either, nothing
// happens.
void ReleaseFree();
// Waits until the release under way, if any, is done (measurements, tests).
void WaitForRelease();

// Unmaps the pages of every private, read-only, file-backed mapping that holds no
// page of its own (nothing written to it since it was mapped: code and constant
// data, never relocated data). The pages stay in the system's file cache: a later
// use maps them back in from there, as the first use did. Returns the bytes of the
// mappings let go (0 where /proc/self/smaps cannot be read).
size_t DropCleanFilePages();

// The address ranges DropCleanFilePages would let go, read from the text of a
// /proc/<pid>/smaps file.
struct Range {
    uintptr_t begin = 0, end = 0;
};
std::vector<Range> CleanFileMappings(std::string_view smaps);

}  // namespace engine::Memory
