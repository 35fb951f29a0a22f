/*
 * Loads the diagnostics template and the main scene from the built assets and checks how
 * DiagnosticsPanel and ScreenOptimizer work together. F3 toggles the panel, the first showing of
 * the menu starts the frame-rate check, and the buttons set fixed resolution steps. The first
 * fixture places the panel beside a small canvas of its own, while the second instantiates the
 * main scene and looks only at its links. Both change the static AssetStore root and put the old
 * one back afterwards.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "game/core/CoreFixture.h"
#include "game/services/DiagnosticsPanel.h"
#include "game/services/ScreenOptimizer.h"

using engine::AssetStore;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;

namespace {

// The game's own diagnostics template, under a canvas with a hidden menu.
class DiagnosticsPanelTest : public enginetest::EngineTest {
protected:
    std::filesystem::path previousRoot;
    void SetUp() override {
        previousRoot = AssetStore::Root();
        // Cleared before the root changes, so nothing cached under the old root is handed out for
        // the same path.
        AssetStore::ClearCache();
        AssetStore::SetRoot(TIPTOE_BINARY_DIR "/assets");
        Input::Install(engine);
        // The full size from which the expected widths and heights below are worked out.
        engine::Screen::SetDrawableSize(1080, 1920, 1080, 1920, 96);
        canvas = GameObject::Create("Canvas");
        menu = GameObject::Create("MainMenu", &canvas->transform());
        // Hidden from the start, so that its first showing happens when a test chooses.
        menu->SetActive(false);
        const auto* t = AssetStore::Load<engine::ObjectTemplate>("Prefabs/Debug/Diagnostics");
        // On failure the last log line is printed, as it is likely to hold the reason; an empty
        // log is guarded because back() needs an element.
        ASSERT_NE(t, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
        GameObject* root = engine::Instantiate(*t);
        ASSERT_NE(root, nullptr);
        diagnostics = root->GetComponent<DiagnosticsPanel>();
        ASSERT_NE(diagnostics, nullptr);
        // Set before the first frame runs, so the panel has its canvas from the first update on.
        diagnostics->canvas = canvas;  // what the main scene's placement sets
        optimizer = diagnostics->optimizer.get();
        ASSERT_NE(optimizer, nullptr);
    }
    void TearDown() override {
        // Objects go before the cached assets they were made from.
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
    }
    void PressF3() {
        Input::InjectKeyPress(KeyCode::F3);
        // Two frames per press, so one press is over before the next is injected.
        Tick(2);
    }

    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    ScreenOptimizer* optimizer = nullptr;
    DiagnosticsPanel* diagnostics = nullptr;
};

TEST_F(DiagnosticsPanelTest, F3ShowsAndHidesThePanelWhileTheScalerMeasuresAllTheTime) {
    Tick();
    ASSERT_TRUE(diagnostics->panel);
    EXPECT_FALSE(diagnostics->panel->activeSelf());
    EXPECT_EQ(optimizer->reso->text(), "Resolution\n1080x1920");
    EXPECT_EQ(optimizer->fpsText->text(), "FPS: 60");  // written while hidden
    PressF3();
    EXPECT_TRUE(diagnostics->panel->activeSelf());
    PressF3();
    EXPECT_FALSE(diagnostics->panel->activeSelf());
}

TEST_F(DiagnosticsPanelTest, TheFirstShowingOfTheMenuArmsTheCheckOnce) {
    RunFor(1);
    // A second with the menu hidden must not start the check.
    EXPECT_FALSE(optimizer->checking());
    menu->SetActive(true);
    Tick();
    EXPECT_TRUE(diagnostics->armed());
    EXPECT_TRUE(optimizer->checking());
    RunFor(2);
    // True although the width stays at 1080: the flag tells that the check has run its course, not
    // that the resolution went down.
    EXPECT_TRUE(optimizer->reduced());
    EXPECT_EQ(engine::Screen::width(), 1080);  // 60 frames a second: nothing to reduce
}

TEST_F(DiagnosticsPanelTest, TheButtonsSetTheFixedSteps) {
    Tick();
    engine::PointerEventData e;
    // The click handler is called directly, so neither layout nor pointer position plays a part.
    diagnostics->button50->OnPointerClick(e);
    EXPECT_EQ(engine::Screen::width(), 540);
    diagnostics->button75->OnPointerClick(e);
    // 1920 * 0.75 = 1440. The step is taken from the full size; from the current half size it
    // would give 960 * 0.75 = 720.
    EXPECT_EQ(engine::Screen::height(), 1440);
    diagnostics->button100->OnPointerClick(e);
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(optimizer->resoAfter->text(), "ResoAfter\n1080x1920\n100%");
}

}  // namespace

namespace {

class MainSceneDiagnosticsTest : public coretest::CoreTest {
protected:
    std::filesystem::path previousRoot;
    void SetUp() override {
        previousRoot = AssetStore::Root();
        AssetStore::ClearCache();
        AssetStore::SetRoot(TIPTOE_BINARY_DIR "/assets");
    }
    void TearDown() override {
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
        CoreTest::TearDown();
    }
};

TEST_F(MainSceneDiagnosticsTest, TheMainSceneCarriesTheScalerWatchingItsCanvas) {
    const auto* t = AssetStore::Load<engine::ObjectTemplate>("Scenes/Main");
    ASSERT_NE(t, nullptr);
    // No frame is run after this, so the links checked below come from instantiating the scene
    // alone.
    ASSERT_NE(engine::Instantiate(*t), nullptr);
    auto* diagnostics = scene().FindObjectOfType<DiagnosticsPanel>();
    ASSERT_NE(diagnostics, nullptr);
    EXPECT_EQ(diagnostics->gameObject().Path(), "Main/Diagnostics");
    ASSERT_TRUE(diagnostics->canvas);
    EXPECT_EQ(diagnostics->canvas->Path(), "Main/Canvas");
    ASSERT_TRUE(diagnostics->optimizer);
    // The four texts are checked as one condition; a failure does not tell which link is empty.
    EXPECT_TRUE(diagnostics->optimizer->fpsText && diagnostics->optimizer->avgFpsText &&
                diagnostics->optimizer->reso && diagnostics->optimizer->resoAfter);
}

}  // namespace
