#include "engine/core/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// AddressSanitizer's allocator stands in for the C library's: the heap counters do
// not see its blocks, and what is freed waits in its quarantine instead of going back.
#if defined(__SANITIZE_ADDRESS__)
#define TIPTOE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIPTOE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr long BLOCK_KB = 32 * 1024;

}  // namespace

// Written memory shows as private dirty and as heap in use, and leaves both when
// freed and handed back; the resident size counts it too.
TEST(Memory, WrittenHeapIsCountedAndHandedBack) {
#ifdef TIPTOE_ADDRESS_SANITIZER
    GTEST_SKIP() << "under AddressSanitizer the heap is its allocator's, not the C library's";
#endif
    engine::Memory::Usage before = engine::Memory::Measure();
    ASSERT_GT(before.privateDirtyKb, 0) << "no /proc/self/smaps_rollup";
    ASSERT_GE(before.residentKb, before.privateDirtyKb);
    ASSERT_GE(before.heapInUseKb, 0);

    // Small blocks (kept in the heap proper, not each its own mapping), all written.
    constexpr size_t BLOCKS = BLOCK_KB / 64;
    std::unique_ptr<std::unique_ptr<char[]>[]> blocks(new std::unique_ptr<char[]>[BLOCKS]);
    for (size_t i = 0; i < BLOCKS; ++i) {
        blocks[i].reset(new char[64 * 1024 - 64]);
        std::memset(blocks[i].get(), static_cast<int>(i), 64 * 1024 - 64);
    }
    engine::Memory::Usage held = engine::Memory::Measure();
    EXPECT_GT(held.privateDirtyKb - before.privateDirtyKb, BLOCK_KB * 9 / 10);
    EXPECT_GT(held.heapInUseKb - before.heapInUseKb, BLOCK_KB * 9 / 10);
    EXPECT_GT(held.residentKb - before.residentKb, BLOCK_KB * 9 / 10);

    blocks.reset();
    // Twice over, the second asked for while the first may run.
    engine::Memory::ReleaseFree();
    engine::Memory::ReleaseFree();
    engine::Memory::WaitForRelease();
    engine::Memory::Usage after = engine::Memory::Measure();
    EXPECT_LT(after.heapInUseKb - before.heapInUseKb, BLOCK_KB / 10);
    EXPECT_LT(after.privateDirtyKb - before.privateDirtyKb, BLOCK_KB / 4) << "the freed heap was handed back";
}

TEST(Memory, DescribesInMegabytes) {
    engine::Memory::Usage u{51814, 63898, 12390, 307};
    EXPECT_EQ(engine::Memory::Describe(u),
              "private dirty 50.6 MB (heap in use 12.1 MB, free 0.3 MB), resident 62.4 MB");
}
