// The script's taps and drags reach the UI through the input queue at the right
// place, whatever the window's shape.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/app/AppScriptHost.h"

using namespace engine;

namespace {

// A window size in pixels; each TEST_P below runs once for every Shape listed in the
// instantiation.
struct Shape {
    int width, height;
};

class ScriptHostTest : public ::testing::TestWithParam<Shape> {
protected:
    // Members are destroyed in reverse order, so the log outlives the engine, and the engine
    // outlives the recorder and host that were built on it. Keep this order when adding members.
    LogCapture log;
    Engine engine;
    TraceRecorder recorder{engine};
    AppScriptHost host{engine};
    std::vector<std::string> clicks;
    // Null until Run() makes one, which is why the listener in SetUp tests it before forwarding an
    // event.
    std::unique_ptr<ScriptRunner> runner;

    void SetUp() override {
        std::filesystem::path root = TIPTOE_BINARY_DIR "/assets";
        // The asset root is static and carries over from one test to the next, so it is set only
        // when it points elsewhere.
        if (AssetStore::Root() != root) AssetStore::SetRoot(root);
        UI::SetScreenSize(GetParam().width, GetParam().height);
        Input::Install(engine);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The pad is stretched over the whole canvas, so a press that misses the button lands on
        // the joystick. The button is the later sibling, and the tap tests expect it to win where
        // the two overlap.
        GameObject* pad = GameObject::Create("Pad", &canvas->transform());
        pad->AddComponent<RectTransform>()->Stretch();
        pad->AddComponent<VirtualJoystick>();
        GameObject* button = GameObject::Create("Button", &canvas->transform());
        auto* rt = button->AddComponent<RectTransform>();
        rt->SetSizeDelta({120, 120});
        rt->SetAnchors({1, 1}, {1, 1});  // the top right corner: moves with the shape
        rt->SetAnchoredPosition({-100, -100});
        button->AddComponent<UIImage>();
        button->AddComponent<Button>();
        // Every event goes to the runner as well as into the click list, so the script can follow
        // what the UI did.
        recorder.SetListener([this](const TraceRecorder::Event& e) {
            if (e["ev"] == "click") clicks.push_back(e["path"]);
            if (runner) runner->OnEvent(e);
        });
    }
    // Runs `text`; `each` sees every frame after it ran.
    void Run(const std::string& text, const std::function<void()>& each = {}) {
        // The ASSERTs here leave only Run(), not the test that called it; the failure is still
        // recorded.
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript(text, script, error)) << error.message;
        runner = std::make_unique<ScriptRunner>(std::move(script), host, engine);
        // BeforeFrame goes ahead of the tick so that input the script queues is there for that
        // same frame. At 1/60 s a tick, the limit of 1000 comes to about 16.7 s of game time,
        // which keeps a stuck script from hanging the test.
        for (int i = 0; i < 1000; ++i) {
            runner->BeforeFrame();
            if (runner->done()) break;
            engine.Tick(1.0 / 60.0);
            if (each) each();
        }
        ASSERT_FALSE(runner->failed()) << runner->error().message;
    }
};

}  // namespace

TEST_P(ScriptHostTest, TapByPathHitsTheButtonAnywhereOnTheScreen) {
    Run("tap Canvas/Button\n");
    EXPECT_EQ(clicks, std::vector<std::string>{"Canvas/Button"});
}

TEST_P(ScriptHostTest, ADragMovesTheJoystickAndTheReleaseLetsGo) {
    // The drag is written in canvas units, so it starts from the canvas' middle and not the
    // window's. That is clear of the button in the corner, hence no click is expected.
    Vec2 mid = UI::mainCanvas()->size() * 0.5f;
    float most = 0;
    char text[128];
    std::snprintf(text, sizeof text, "drag %g %g %g %g 0.2\nwait 0.05\n", mid.x, mid.y, mid.x + 150,
                  mid.y + 150);
    // The axis is back at 0 by the time the script ends, so its peak has to be caught frame by
    // frame. A unit-length diagonal push gives about 0.707 on each axis; 0.6 leaves a little room
    // below that.
    Run(text, [&] { most = std::max(most, Input::GetAxis("Horizontal")); });
    EXPECT_GT(most, 0.6f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_TRUE(clicks.empty());
}

TEST_P(ScriptHostTest, ScreenAndCanvasPointsMapBothWays) {
    Vec2 p(300, 1500);
    Vec2 back = AppScriptHost::ScreenToCanvas(AppScriptHost::CanvasToScreen(p));
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);
    // The canvas' bottom left is the window's bottom left.
    Vec2 corner = AppScriptHost::CanvasToScreen({0, 0});
    EXPECT_NEAR(corner.x, 0, 0.01f);
    // Window pixels count down from the top while canvas units count up from the bottom, so canvas
    // y 0 is the window's full height: 960 for the 540 x 960 shape.
    EXPECT_NEAR(corner.y, static_cast<float>(GetParam().height), 0.01f);
}

// The suite covers a tall, a wide and a very narrow window. The lambda names each run after its
// size, such as 540x960, and must give distinct names of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Shapes, ScriptHostTest,
                         ::testing::Values(Shape{540, 960}, Shape{1280, 720}, Shape{600, 1300}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Drawing 540 x 960 at 270 x 480 must leave the tap where it was: a position worked out from the
// drawn size would miss the button.
TEST_P(ScriptHostTest, TapsHitWhileTheSceneIsDrawnSmaller) {
    // The resolution scaler draws at a fraction of the window; fingers stay in window pixels.
    Screen::SetResolution(GetParam().width / 2, GetParam().height / 2, false);
    Run("tap Canvas/Button\n");
    EXPECT_EQ(clicks, std::vector<std::string>{"Canvas/Button"});
}
