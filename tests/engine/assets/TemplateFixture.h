#pragma once
// A fresh engine with a temporary asset root holding the project settings, into
// which a test writes its template files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../EngineFixture.h"
#include "engine/assets/AssetStore.h"

namespace enginetest {

class TemplateTest : public EngineTest {
protected:
    std::filesystem::path root;
    std::filesystem::path previousRoot;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-tpl-XXXXXX").string();
        root = mkdtemp(pattern.data());
        previousRoot = engine::AssetStore::Root();
        engine::AssetStore::SetRoot(root);
        Write("ProjectSettings.json",
              R"({"layers": ["Default", "", "", "", "", "UI", "", "", "Player"],
                  "tags": ["Untagged", "Player", "Finish"]})");
    }
    void TearDown() override {
        engine::AssetStore::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // `path` relative to the asset root, with its extension.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    int Warnings() const { return log.Count(engine::LogLevel::WARNING); }
    std::string LastWarning() const {
        for (auto it = log.Lines().rbegin(); it != log.Lines().rend(); ++it)
            if (it->level == engine::LogLevel::WARNING) return it->text;
        return "";
    }
};

}  // namespace enginetest
