// Resolve keeps every file under the asset root, symbolic links included.
#include <gtest/gtest.h>

#include "TemplateFixture.h"

namespace enginetest {
namespace {

class AssetRoot : public TemplateTest {};

TEST_F(AssetRoot, LinksResolveOnlyWhenTheyStayUnderTheRoot) {
    std::filesystem::path outside = root.string() + "-outside";
    std::filesystem::create_directories(outside / "Dir");
    std::ofstream(outside / "Secret.json") << "{}";
    std::ofstream(outside / "Dir" / "Secret.json") << "{}";
    Write("Plain/File.json", "{}");
    Write("Real/File.json", "{}");
    std::filesystem::create_symlink(outside / "Secret.json", root / "Plain" / "Out.json");
    std::filesystem::create_directory_symlink(outside / "Dir", root / "OutDir");
    std::filesystem::create_symlink(root / "Real" / "File.json", root / "Plain" / "In.json");
    std::filesystem::create_directory_symlink(root / "Real", root / "InDir");
    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"Plain/File", true}, {"Plain/In", true},       {"InDir/File", true},
        {"Plain/Out", false}, {"OutDir/Secret", false}, {"Plain/Missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto file = engine::AssetStore::Resolve(c.path, {".json"});
        EXPECT_EQ(file.has_value(), c.found);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 2);  // the two links leading out
    std::filesystem::remove_all(outside);
}

// Folders are looked at once per cache, so the store must look again after
// Forget: a folder swapped for a link that leads out is refused then.
TEST_F(AssetRoot, AFolderSwappedForALinkIsRefusedAfterForget) {
    std::filesystem::path outside = root.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "File.json") << "{}";
    Write("Swap/File.json", "{}");
    EXPECT_TRUE(engine::AssetStore::Resolve("Swap/File", {".json"}).has_value());
    std::filesystem::remove_all(root / "Swap");
    std::filesystem::create_directory_symlink(outside, root / "Swap");
    engine::AssetStore::Forget("Swap/");
    EXPECT_FALSE(engine::AssetStore::Resolve("Swap/File", {".json"}).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1);
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace enginetest
