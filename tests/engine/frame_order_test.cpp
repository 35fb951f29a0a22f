// The order of one frame's phases and hooks, fixed steps and the UI's pointer
// routing included, for frames of several shapes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

std::vector<std::string> order;

Routine EveryFrame() {
    for (;;) {
        co_await NextFrame();
        order.push_back("routine");
    }
}
Routine EveryStep() {
    for (;;) {
        co_await WaitForFixedUpdate();
        order.push_back("step-routine");
    }
}

struct Probe : Component {
    bool destroyInUpdate = false;
    void Start() override {
        order.push_back("start");
        StartCoroutine(EveryFrame());
        StartCoroutine(EveryStep());
    }
    void FixedUpdate() override { order.push_back("fixed"); }
    void Update() override {
        order.push_back("update");
        if (destroyInUpdate) Destroy(&gameObject());
    }
    void LateUpdate() override { order.push_back("late"); }
    void OnDestroy() override { order.push_back("destroy"); }
};

struct LogPhysics : PhysicsSystem {
    void Step(float) override { order.push_back("physics"); }
};
struct LogTweens : TweenSystem {
    void Advance(float, float) override { order.push_back("tweens"); }
};
struct LogRender : RenderSystem {
    void Render() override { order.push_back("render"); }
};

struct FrameCase {
    const char* name;
    double dt;
    float timeScale;
    bool warmUp;  // one frame of no time first, so Start is behind us
    bool headless;
    bool destroy;
    std::vector<std::string> expected;
};

class FrameOrder : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOrder, PhasesRunInTheirNamedOrder) {
    const FrameCase& c = GetParam();
    LogCapture log;
    Engine engine;
    engine.headless = c.headless;
    engine.SetPhysics(std::make_unique<LogPhysics>());
    engine.SetTweens(std::make_unique<LogTweens>());
    engine.SetRenderer(std::make_unique<LogRender>());
    engine.AddHook(FrameHook::FRAME_START, [] { order.push_back("frame-start"); });
    engine.AddHook(FrameHook::POINTER_ROUTING, [] { order.push_back("pointer-routing"); });
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    if (c.warmUp) engine.Tick(0);
    probe->destroyInUpdate = c.destroy;
    engine.SetTimeScale(c.timeScale);
    order.clear();
    engine.Tick(c.dt);
    EXPECT_EQ(order, c.expected);
}

using V = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameOrder,
    ::testing::Values(
        FrameCase{
            "first_frame", 0.01, 1.f, false, false, false,
            // The routine Start began waits for the next frame's routines phase, which is this frame's.
            V{"frame-start", "start", "pointer-routing", "update", "routine", "tweens", "late", "render"}},
        FrameCase{"short_frame", 0.01, 1.f, true, false, false,
                  V{"frame-start", "pointer-routing", "update", "routine", "tweens", "late", "render"}},
        FrameCase{"two_steps", 0.04, 1.f, true, false, false,
                  V{"frame-start", "fixed", "physics", "step-routine", "fixed", "physics", "step-routine",
                    "pointer-routing", "update", "routine", "tweens", "late", "render"}},
        FrameCase{"paused", 0.04, 0.f, true, false, false,
                  V{"frame-start", "pointer-routing", "update", "routine", "tweens", "late", "render"}},
        FrameCase{"headless_destroy", 0.02, 1.f, true, true, true,
                  V{"frame-start", "fixed", "physics", "step-routine", "pointer-routing", "update", "tweens",
                    "destroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap is routed once, before the frame's Updates: a component made before the
// canvas sees the click in the same frame as one made after it.
struct Watcher : Component {
    const int* clicks = nullptr;
    uint64_t sawAt = 0;
    void Update() override {
        if (*clicks && !sawAt) sawAt = Time::frameCount();
    }
};

TEST(PointerRoutingPhase, ATapReachesEveryUpdateOfTheSameFrame) {
    LogCapture log;
    Engine engine;
    UI::SetScreenSize(1080, 1920);
    int clicks = 0;
    auto* before = GameObject::Create("before")->AddComponent<Watcher>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button", &canvas->transform());
    button->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    button->AddComponent<UIImage>();
    button->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    auto* after = GameObject::Create("after")->AddComponent<Watcher>();
    before->clicks = after->clicks = &clicks;
    engine.Tick(1.0 / 60);
    UI::ForceLayout();
    Vec3 centre = button->GetComponent<RectTransform>()->WorldCenter();
    UI::TapAt(centre.x, centre.y);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(before->sawAt, 2u);
    EXPECT_EQ(after->sawAt, 2u);
}

}  // namespace
