/*
 * Checks that a stage edited on disk can be brought into the running game, by the F5 key or by
 * calling Reload() directly. The fixture writes a tiny asset folder, points the global asset root
 * at it and sets up a game manager whose levels land under one parent object. A test loads the
 * level, rewrites the crate's file with another x, asks for a reload and lets frames run before
 * reading the crate's position. The crate's x thus tells which version of the file the scene was
 * built from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/stage/StageReloader.h"

using namespace engine;

namespace {

// A game manager over a temporary asset root holding one stage made of one piece.
class StageReloaderTest : public coretest::CoreTest {
protected:
    // The asset root is shared by the whole process, so the old one is kept for TearDown to put
    // back.
    std::filesystem::path root, previousRoot;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    GameObject* stages = nullptr;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-reload-XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer it is given, which is why the pattern is a
        // writable string.
        root = mkdtemp(pattern.data());
        previousRoot = AssetStore::Root();
        AssetStore::SetRoot(root);
        Write("ProjectSettings.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
        // The stage names its crate by template, so the position sits in a second file and a
        // reload has to read both again.
        Write("Prefabs/Stages/Stage1.json",
              R"({"components": ["LevelController"], "children": [{"template": "Prefabs/Pieces/Crate"}]})");
        WritePiece(1);
        Write("Prefabs/Environment/0.json", R"({"name": "Scenery"})");
        Input::Install(engine);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Screens are not loaded here: the reload then loads the level itself. Its
        // first frame would boot the whole game.
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        ui->SetEnabled(false);
        stages = GameObject::Create("Stages");
        gm->objectParent = stages;
    }
    void TearDown() override {
        Input::Reset();
        scene().Clear();
        // The root is put back before the folder it points at is deleted.
        AssetStore::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
        CoreTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before anything loads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WritePiece(float x) {
        Write("Prefabs/Pieces/Crate.json",
              R"({"name": "Crate", "position": [)" + std::to_string(x) + R"(, 0, 0]})");
    }
    // The crate's x in the one stage under Stages; NAN unless there is exactly one.
    float CrateX() {
        // NAN equals nothing, itself included, so a comparison fails both when no stage stands and
        // when an old one is left beside the new.
        if (stages->transform().childCount() != 1) return NAN;
        Transform* crate = stages->transform().Find("Stage1/Crate");
        return crate ? crate->localPosition().x : NAN;
    }
};

TEST_F(StageReloaderTest, F5ReadsTheStageAndItsPiecesAgainFromDisk) {
    gm->StartCoroutine(gm->LoadLevel(true));
    RunFor(0.2);
    ASSERT_EQ(CrateX(), 1);

    WritePiece(2);
    auto* reloader = GameObject::Create("StageReloader")->AddComponent<StageReloader>();
    Input::InjectKeyPress(KeyCode::F5);
    // The reload takes frames to finish, so the result is read only after some have run.
    RunFor(0.2);
    EXPECT_EQ(CrateX(), 2) << "the old stage goes, the stage read again comes";
    EXPECT_NE(gm->LevelController(), nullptr);

    // Without the key nothing is read again.
    WritePiece(3);
    RunFor(0.2);
    EXPECT_EQ(CrateX(), 2);
    // The direct call does the key's work, and picks up the 3 that lay unread on disk until now.
    EXPECT_TRUE(reloader->Reload());
    RunFor(0.2);
    EXPECT_EQ(CrateX(), 3);
}

TEST_F(StageReloaderTest, WithoutAGameThereIsNothingToReload) {
    Destroy(&gm->gameObject());
    // Lets the destroyed manager leave the scene before the reloader looks for one.
    Tick();
    log.Clear();
    auto* reloader = GameObject::Create("StageReloader")->AddComponent<StageReloader>();
    EXPECT_FALSE(reloader->Reload());
    EXPECT_EQ(log.Count(LogLevel::WARNING, "no game to reload"), 1);
    EXPECT_EQ(scene().FindObjectOfType<GameManager>(), nullptr) << "asking must not make one";
}

}  // namespace

namespace {

TEST_F(StageReloaderTest, WhilePausedTheKeyWaitsForPlayToGoOn) {
    gm->StartCoroutine(gm->LoadLevel(true));
    RunFor(0.2);
    // Set after the level is up, so the pause is the one thing in the reload's way.
    ui->currState = UISTATE::PAUSE;
    WritePiece(2);
    auto* reloader = GameObject::Create("StageReloader")->AddComponent<StageReloader>();
    EXPECT_FALSE(reloader->Reload());
    RunFor(0.2);
    // The file already says 2: the crate still at 1 shows that the refused call left nothing to
    // run later.
    EXPECT_EQ(CrateX(), 1);
}

}  // namespace
