// A whole file read at once: its bytes exactly, or a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/FileRead.h"

namespace {

TEST(ReadWholeFile, GivesTheBytesOrTheReason) {
    auto dir = std::filesystem::temp_directory_path() / ("tiptoe-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Folder");
    std::string big(70000, 'x');
    big[123] = '\0';  // bytes, not text
    std::ofstream(dir / "Empty.json", std::ios::binary);
    std::ofstream(dir / "Big.bin", std::ios::binary) << big;
    struct Case {
        const char* name;
        size_t limit;
        bool ok;
        std::string bytes, error;
    } cases[] = {
        {"Empty.json", 10, true, "", ""},
        {"Big.bin", big.size(), true, big, ""},
        {"Big.bin", big.size() - 1, false, "", "larger than 69999 bytes"},
        {"Missing.json", 10, false, "", "cannot be opened"},
        {"Folder", 10, false, "", "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "stale", error;
        EXPECT_EQ(engine::ReadWholeFile(dir / c.name, c.limit, out, error), c.ok);
        EXPECT_TRUE(out == c.bytes);
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
