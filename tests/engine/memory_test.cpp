#include "engine/core/Memory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using engine::Memory::CodeRanges;
using engine::Memory::Range;
using engine::Memory::Segment;

namespace {

// The resident kilobytes of the mapping that holds `address`, as the kernel counts them.
long ResidentKb(const void* address) {
    auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2 && line.find(' ') > line.find('-'))
            inside = at >= begin && at < end;
        long kb = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) return kb;
    }
    return -1;
}

// Data the loader relocated and then made read-only, and data written at run time.
const char* const relocatedText = "still here";
int writtenAtRunTime = 0;

}  // namespace

TEST(Memory, OnlyWholePagesOfSegmentsWithoutWriteAccessAreLetGo) {
    struct Case {
        Segment segment;
        std::vector<Range> expected;
    };
    const Case cases[] = {
        {{0x10000, 0x3000, false}, {{0x10000, 0x13000}}},
        // A page shared with the writable segment that follows belongs to it.
        {{0x10000, 0x2800, false}, {{0x10000, 0x12000}}},
        {{0x10800, 0x2800, false}, {{0x11000, 0x13000}}},
        {{0x10800, 0x0400, false}, {}},
        {{0x10000, 0x3000, true}, {}},
        {{0x10000, 0, false}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Range> got = CodeRanges({c.segment}, 0x1000);
        ASSERT_EQ(got.size(), c.expected.size())
            << std::hex << c.segment.address << "+" << c.segment.fileSize;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].begin, c.expected[i].begin);
            EXPECT_EQ(got[i].end, c.expected[i].end);
        }
    }
    EXPECT_TRUE(CodeRanges({{0x10000, 0x3000, false}}, 0).empty());
}

TEST(Memory, LoadedCodeLeavesTheResidentSetAndRunsOnWithItsDataIntact) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("TracerPid:", 0) == 0 && std::stol(line.substr(10)) != 0)
            GTEST_SKIP() << "under a debugger no code is let go (its breakpoints are in it)";
    // Code of the program and of a library loaded from a file, both resident now.
    void* self = reinterpret_cast<void*>(&ResidentKb);
    void* library = dlsym(RTLD_DEFAULT, "cos");
    ASSERT_NE(library, nullptr);
    volatile double angle = 0.5;
    EXPECT_NEAR(std::cos(angle), 0.8775825618903728, 1e-12);
    writtenAtRunTime = 42;
    ASSERT_GT(ResidentKb(self), 0);
    long libraryBefore = ResidentKb(library);
    ASSERT_GT(libraryBefore, 0);

    EXPECT_GT(engine::Memory::DropCodePages(), 0u);
    // Reading smaps runs code of its own: the library's pages, not used meanwhile, stay out.
    EXPECT_LT(ResidentKb(library), libraryBefore);

    EXPECT_NEAR(std::cos(angle), 0.8775825618903728, 1e-12);
    EXPECT_STREQ(relocatedText, "still here");
    EXPECT_EQ(writtenAtRunTime, 42);

    // On the helper thread, twice over (the second asked for while the first may run).
    engine::Memory::ReleaseFree();
    engine::Memory::ReleaseFree();
    engine::Memory::WaitForRelease();
    EXPECT_STREQ(relocatedText, "still here");
    EXPECT_EQ(writtenAtRunTime, 42);
}
