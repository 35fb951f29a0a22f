#pragma once
// The built asset folder (hand-written content plus what the tools generate) as
// the asset root, for tests that check the game's real content.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "game/core/CoreFixture.h"

namespace contenttest {

class ContentTest : public coretest::CoreTest {
protected:
    std::filesystem::path previousRoot;

    void SetUp() override {
        previousRoot = engine::AssetStore::Root();
        engine::AssetStore::ClearCache();
        engine::AssetStore::SetRoot(BuiltAssets());
    }
    void TearDown() override {
        scene().Clear();
        engine::AssetStore::ClearCache();
        engine::AssetStore::SetRoot(previousRoot);
        CoreTest::TearDown();
    }

    static std::filesystem::path SourceAssets() {
        return std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets";
    }
    static std::filesystem::path BuiltAssets() { return std::filesystem::path(TIPTOE_BINARY_DIR) / "assets"; }

    // Resource paths ("Prefabs/Pieces/Guard") of the hand-written files under
    // `folder` of the source assets whose names end in `suffix`, sorted.
    static std::vector<std::string> SourcePaths(const std::string& folder,
                                                const std::string& suffix = ".json") {
        std::vector<std::string> out;
        std::filesystem::path base = SourceAssets();
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(base / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string rel = std::filesystem::relative(it->path(), base).generic_string();
            if (rel.size() <= suffix.size() ||
                rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            out.push_back(rel.substr(0, rel.size() - suffix.size()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Every warning and error logged so far, one a line, for a failure message.
    std::string Complaints() const {
        std::string all;
        for (const auto& line : log.Lines())
            if (line.level != engine::LogLevel::INFO) all += line.text + "\n";
        return all;
    }
    int ComplaintCount() const {
        return log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR);
    }
};

}  // namespace contenttest
