#pragma once
// Memory the game has freed stays with the process until the allocator gives it
// back, and code that ran once (start-up, the GL driver's shader compiler) stays
// mapped in after it ran. After a load (the old stage gone, images uploaded and
// let go) both are handed back, so the resident size shows what the game holds
// and uses.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::Memory {

// Returns free heap pages to the system, then lets go of the resident pages of
// loaded code (DropCodePages), on a helper thread: with the GL driver loaded
// that takes a few milliseconds, mostly the kernel's, which a frame must not
// wait for. Where the system offers no way to do either, nothing happens.
void ReleaseFree();
// Waits until the release under way, if any, is done (measurements, tests).
void WaitForRelease();

// Unmaps the pages of the read-only segments (code and constants) of the program
// and of every library loaded from a file, each library held loaded meanwhile so
// no other thread can unload it under the unmapping. Those pages are the file's
// own, never written: a later use maps them back in from the file (the system's
// file cache, mostly), as the first use did. Writable segments (data, relocated
// constants) are never touched, nor a library whose code the loader patched,
// nor anything while a debugger is attached (its breakpoints live in code pages).
// Returns the bytes let go.
size_t DropCodePages();

// What DropCodePages would let go of one loaded object: its segments without
// write access, in whole pages inside them (a page shared with a writable
// segment belongs to that one).
struct Range {
    uintptr_t begin = 0, end = 0;
};
struct Segment {
    uintptr_t address = 0;  // where it was loaded
    size_t fileSize = 0;    // the part mapped from the file
    bool writable = false;
};
std::vector<Range> CodeRanges(const std::vector<Segment>& segments, size_t pageSize);

}  // namespace engine::Memory
