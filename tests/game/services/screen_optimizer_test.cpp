#include <string>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "game/services/ScreenOptimizer.h"

using engine::GameObject;
using engine::Screen;
using engine::Text;

namespace {

class ScreenOptimizerTest : public enginetest::EngineTest {
protected:
    // A scaler on a screen of w x h, its four labels connected, measuring frames of
    // 1/fps seconds from a smoothed value already at that rate.
    ScreenOptimizer& Make(int w, int h, float fps) {
        Screen::SetDrawableSize(w, h, w, h, 96);
        GameObject* go = GameObject::Create("Diagnostics");
        auto* o = go->AddComponent<ScreenOptimizer>();
        o->deltaTime = 1.f / fps;
        o->fpsText = Label("Fps");
        o->avgFpsText = Label("Avg");
        o->reso = Label("Reso");
        o->resoAfter = Label("ResoAfter");
        frame = 1.0 / fps;
        Tick(1, frame);  // Start reads the start size
        return *o;
    }
    Text* Label(const char* name) { return GameObject::Create(name)->AddComponent<Text>(); }
    // Frames until the reduction is applied; -1 if it never is within `limit`.
    int FramesToReduce(ScreenOptimizer& o, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Tick(1, frame);
            if (o.reduced()) return i;
        }
        return -1;
    }
    static std::string TextOf(const engine::Ref<Text>& t) { return t->text(); }
    double frame = 1.0 / 60.0;
};

TEST_F(ScreenOptimizerTest, ReductionFollowsTheShortfallFrom30RoundedUp) {
    struct Case {
        float fps;
        int w, h;
        int wantW, wantH;
    } cases[] = {
        {60, 1080, 1920, 1080, 1920},    // 30 or more: full size
        {20.2f, 1080, 1920, 756, 1344},  // ceil 21 / 30 = 0.7
        {9, 1080, 1920, 432, 768},       // 0.3 is raised to 0.4
        {20.2f, 1081, 2401, 757, 1681},  // 756.7 and 1680.7 rounded up
    };
    for (const Case& c : cases) {
        Screen::Reset();
        ScreenOptimizer& o = Make(c.w, c.h, c.fps);
        o.CheckFPS();
        ASSERT_GT(FramesToReduce(o), 0) << c.fps;
        EXPECT_EQ(Screen::width(), c.wantW) << c.fps;
        EXPECT_EQ(Screen::height(), c.wantH) << c.fps;
        // The drawing surface shrinks; the window stays.
        EXPECT_EQ(Screen::drawableWidth(), c.w);
        EXPECT_FALSE(Screen::fullScreen());
    }
}

TEST_F(ScreenOptimizerTest, LabelsShowTheReadings) {
    ScreenOptimizer& o = Make(1080, 1920, 20.2f);
    EXPECT_EQ(TextOf(o.reso), "Resolution\n1080x1920");
    EXPECT_EQ(TextOf(o.fpsText), "FPS: 21");
    o.CheckFPS();
    FramesToReduce(o);
    EXPECT_EQ(TextOf(o.avgFpsText).rfind("AVGFPS:\n20.2", 0), 0u) << TextOf(o.avgFpsText);
    EXPECT_EQ(TextOf(o.resoAfter), "ResoAfter\n756x1344");
    o.ChangeResolutionTo75();
    EXPECT_EQ(TextOf(o.resoAfter), "ResoAfter\n810x1440\n75%");
    o.ChangeResolutionNormal();
    EXPECT_EQ(TextOf(o.resoAfter), "ResoAfter\n1080x1920\n100%");
    EXPECT_EQ(Screen::renderScaleX(), 1.f);
}

TEST_F(ScreenOptimizerTest, FixedStepsRoundUpAndLeaveTheCheckAlone) {
    ScreenOptimizer& o = Make(1081, 2401, 60);
    o.ChangeResolution50();
    EXPECT_EQ(Screen::width(), 541);
    EXPECT_EQ(Screen::height(), 1201);
    EXPECT_EQ(TextOf(o.resoAfter), "ResoAfter\n541x1201\n50%");
    o.ChangeResolutionTo75();
    EXPECT_EQ(Screen::width(), 811);  // from the start size, not from the last step
    EXPECT_FALSE(o.checking());
    EXPECT_FALSE(o.reduced());
}

TEST_F(ScreenOptimizerTest, CheckArmedAtStartCountsItsThreeSecondsTwiceAFrame) {
    ScreenOptimizer& o = Make(1080, 1920, 20);
    o.CheckFPS();
    int frames = FramesToReduce(o);
    // One idle frame went by (0.05 s); then 0.1 s of count per frame to reach 3 s.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 30);
}

TEST_F(ScreenOptimizerTest, CheckArmedLateReducesInItsFirstFrame) {
    ScreenOptimizer& o = Make(1080, 1920, 20.2f);
    RunFor(4, frame);
    EXPECT_FALSE(o.reduced());  // measuring only until asked
    EXPECT_EQ(Screen::width(), 1080);
    o.CheckFPS();
    EXPECT_EQ(FramesToReduce(o), 1);
    EXPECT_EQ(Screen::width(), 756);
}

TEST_F(ScreenOptimizerTest, OnlyTheFirstCheckCounts) {
    ScreenOptimizer& o = Make(1080, 1920, 9);
    o.CheckFPS();
    o.CheckFPS();
    ASSERT_GT(FramesToReduce(o), 0);
    o.ChangeResolutionNormal();
    o.CheckFPS();  // after the reduction: no second check
    EXPECT_FALSE(o.checking());
    RunFor(5, frame);
    EXPECT_EQ(Screen::width(), 1080);
}

TEST_F(ScreenOptimizerTest, MissingLabelsAreSkippedAndAPausedGameReadsInfinity) {
    Screen::SetDrawableSize(540, 960, 540, 960, 96);
    auto* o = GameObject::Create("bare")->AddComponent<ScreenOptimizer>();
    o->CheckFPS();
    RunFor(2);
    EXPECT_TRUE(o->reduced());
    EXPECT_EQ(Screen::width(), 540);  // 60 fps: full size
    o->fpsText = Label("Fps");
    engine::Time::SetTimeScale(0);
    Tick(2000);  // the smoothed frame time decays to nothing
    EXPECT_EQ(o->fpsText->text(), "FPS: inf");
}

}  // namespace
