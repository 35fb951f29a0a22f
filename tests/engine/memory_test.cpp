#include "engine/core/Memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Memory::CleanFileMappings;

namespace {

std::string Mapping(const char* header, int anonymousKb) {
    return std::string(header) +
           "\nSize:                  8 kB\nRss:                   8 kB\nAnonymous:         " +
           std::to_string(anonymousKb) + " kB\nAnonHugePages:         0 kB\nVmFlags: rd mr mw me\n";
}

// The resident kilobytes of the mapping that starts at `at`, as the kernel counts them.
long ResidentKb(const void* at) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(at));
    while (std::getline(smaps, line)) {
        if (line.rfind(start, 0) == 0) inside = true;
        long kb = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) return kb;
    }
    return -1;
}

struct MappedFile {
    static constexpr size_t PAGES = 16;
    fs::path path;
    size_t size = PAGES * 4096;
    explicit MappedFile(const char* name) : path(fs::temp_directory_path() / name) {
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) out.put(static_cast<char>('a' + i % 26));
    }
    ~MappedFile() { fs::remove(path); }
    void* Map(int prot) const {
        int fd = ::open(path.c_str(), O_RDONLY);
        void* p = mmap(nullptr, size, prot, MAP_PRIVATE, fd, 0);
        ::close(fd);
        return p;
    }
};

}  // namespace

TEST(Memory, OnlyPrivateReadOnlyFileMappingsWithNoPageOfTheirOwnAreLetGo) {
    struct Case {
        const char* header;
        int anonymousKb;
        bool dropped;
    };
    const Case cases[] = {
        {"7f0000000000-7f0000002000 r-xp 00001000 fe:01 1234    /usr/lib/libcode.so", 0, true},
        {"7f0000002000-7f0000004000 r--p 00003000 fe:01 1234    /usr/lib/libcode.so", 0, true},
        // Relocated constants: written once at load, then made read-only.
        {"7f0000004000-7f0000006000 r--p 00005000 fe:01 1234    /usr/lib/libcode.so", 8, false},
        {"7f0000006000-7f0000008000 rw-p 00007000 fe:01 1234    /usr/lib/libcode.so", 0, false},
        {"7f0000008000-7f000000a000 r--s 00000000 fe:01 99      /root/.cache/index", 0, false},
        {"7f000000a000-7f000000c000 r-xp 00000000 00:00 0       [vdso]", 0, false},
        {"7f000000c000-7f000000e000 r--p 00000000 00:00 0 ", 0, false},
        {"7f000000e000-7f0000010000 ---p 00000000 fe:01 1234    /usr/lib/libcode.so", 0, false},
    };
    std::string smaps;
    for (const Case& c : cases) smaps += Mapping(c.header, c.anonymousKb);
    std::vector<engine::Memory::Range> ranges = CleanFileMappings(smaps);
    size_t next = 0;
    for (const Case& c : cases) {
        unsigned long long begin = 0;
        std::sscanf(c.header, "%llx", &begin);
        bool found = next < ranges.size() && ranges[next].begin == begin;
        EXPECT_EQ(found, c.dropped) << c.header;
        if (found) {
            EXPECT_EQ(ranges[next].end - ranges[next].begin, 0x2000u);
            ++next;
        }
    }
    EXPECT_EQ(next, ranges.size());
    EXPECT_TRUE(CleanFileMappings("").empty());
    EXPECT_TRUE(CleanFileMappings("garbage\nAnonymous: 0 kB\n").empty());
}

TEST(Memory, ADroppedMappingReadsTheSameAndAWrittenOneKeepsWhatWasWritten) {
    MappedFile file("tiptoe_memory_test.bin");
    auto* clean = static_cast<const char*>(file.Map(PROT_READ));
    // Written, then made read-only: its written page exists nowhere but in memory.
    auto* written = static_cast<char*>(file.Map(PROT_READ | PROT_WRITE));
    ASSERT_NE(clean, MAP_FAILED);
    ASSERT_NE(written, MAP_FAILED);
    written[4096] = '!';
    ASSERT_EQ(mprotect(written, file.size, PROT_READ), 0);
    long sum = 0;
    for (size_t i = 0; i < file.size; i += 4096) sum += clean[i];
    EXPECT_GT(sum, 0);
    ASSERT_GT(ResidentKb(clean), 0);

    EXPECT_GE(engine::Memory::DropCleanFilePages(), file.size);
    EXPECT_EQ(ResidentKb(clean), 0);
    for (size_t i = 0; i < file.size; ++i) ASSERT_EQ(clean[i], static_cast<char>('a' + i % 26)) << i;
    EXPECT_EQ(written[4096], '!');
    EXPECT_EQ(written[0], 'a');

    // The running program's own code is among what is let go, and runs on.
    engine::Memory::ReleaseFree();
    engine::Memory::ReleaseFree();  // while the first may still run
    engine::Memory::WaitForRelease();
    EXPECT_EQ(clean[27], 'b');
    munmap(const_cast<char*>(clean), file.size);
    munmap(written, file.size);
}
