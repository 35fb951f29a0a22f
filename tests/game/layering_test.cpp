// The layers, read from the sources. The gameplay and the level's flow build
// without the screens: no file of theirs reaches a header of game/ui/ or the
// screen manager, directly or through the headers it includes (they tell the
// screens what happened through LevelEvents). The engine includes nothing of the
// game or of the benchmarks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path ROOT = TIPTOE_SOURCE_DIR;

// The quoted includes of `file` (paths from the repository root `root`).
std::vector<std::string> Includes(const fs::path& root, const std::string& file) {
    std::ifstream in(root / file);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re", std::regex::multiline);
    std::vector<std::string> out;
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), include); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

bool IsScreenHeader(const std::string& path) {
    return path.starts_with("game/ui/") || path.starts_with("game/flow/UIManager");
}

// The chain of includes from `file` to the first screen header it reaches, or empty.
std::string ChainToScreens(const std::string& file, const fs::path& root = ROOT) {
    std::map<std::string, std::string> from{{file, ""}};
    std::vector<std::string> todo{file};
    while (!todo.empty()) {
        std::string at = todo.back();
        todo.pop_back();
        for (const std::string& inc : Includes(root, at)) {
            if (from.contains(inc)) continue;
            from[inc] = at;
            if (IsScreenHeader(inc)) {
                std::string chain = inc;
                for (std::string p = at; !p.empty(); p = from[p]) chain = p + " -> " + chain;
                return chain;
            }
            if (inc.starts_with("game/") && fs::exists(root / inc)) todo.push_back(inc);
        }
    }
    return "";
}

TEST(Layering, GameplayAndTheLevelFlowReachNoScreen) {
    // Folders whose every source stays clear of the screens, and single units of flow/.
    const char* folders[] = {"game/core", "game/gameplay", "game/services", "game/solver"};
    const char* units[] = {"game/flow/GameManager", "game/flow/GameManagerData", "game/flow/LevelController"};
    std::vector<std::string> files;
    for (const char* folder : folders) {
        ASSERT_TRUE(fs::is_directory(ROOT / folder)) << folder;
        for (const auto& entry : fs::directory_iterator(ROOT / folder))
            if (entry.path().extension() == ".h" || entry.path().extension() == ".cpp")
                files.push_back(fs::relative(entry.path(), ROOT).generic_string());
    }
    for (const char* unit : units)
        for (const char* ext : {".h", ".cpp"})
            if (fs::exists(ROOT / (std::string(unit) + ext))) files.push_back(std::string(unit) + ext);
    ASSERT_GT(files.size(), 40u);  // the folders were found and read
    for (const std::string& file : files) EXPECT_EQ(ChainToScreens(file), "") << file;
}

TEST(Layering, TheEngineIncludesNeitherTheGameNorTheBenchmarks) {
    // The renderer's measuring scene lives in bench/scenes, the game above the engine.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ROOT / "engine")) {
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
        ++files;
        const std::string file = fs::relative(entry.path(), ROOT).generic_string();
        for (const std::string& inc : Includes(ROOT, file))
            EXPECT_FALSE(inc.starts_with("game/") || inc.starts_with("bench/"))
                << file << " includes " << inc;
    }
    EXPECT_GT(files, 100);
}

TEST(Layering, TheCheckFollowsHeadersToTheScreens) {
    // A source that includes a header that includes a screen: the chain is found,
    // and a sibling that does not is clear.
    const fs::path root = fs::path(testing::TempDir()) / "layering";
    fs::remove_all(root);
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("game/gameplay/Piece.cpp", "#include \"game/gameplay/Piece.h\"\n#include <vector>\n");
    write("game/gameplay/Piece.h", "#pragma once\n  #  include \"game/core/Helper.h\"\n");
    write("game/core/Helper.h",
          "#pragma once\n// #include \"game/ui/Old.h\" (gone)\n#include \"game/ui/UIHud.h\"\n");
    write("game/gameplay/Other.cpp", "#include \"game/core/Missing.h\"\n");
    EXPECT_EQ(ChainToScreens("game/gameplay/Piece.cpp", root),
              "game/gameplay/Piece.cpp -> game/gameplay/Piece.h -> game/core/Helper.h -> game/ui/UIHud.h");
    EXPECT_EQ(ChainToScreens("game/gameplay/Other.cpp", root), "");
    fs::remove_all(root);
}

}  // namespace
