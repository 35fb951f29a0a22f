// Screen resolution (the resolution scaler's lever) and the listener lists the
// window's events go through.
#include <gtest/gtest.h>

#include "engine/platform/ListenerList.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"

using namespace engine;

namespace {

class ScreenSize : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetDrawableSize(1080, 1920, 540, 960, 320.f);
    }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenSize, ResolutionIsWhatWasAskedAndKeepsItsFractionOnResize) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::windowWidth(), 540);
    Screen::SetResolution(756, 1344, false);
    EXPECT_EQ(Screen::width(), 756);
    EXPECT_EQ(Screen::height(), 1344);
    EXPECT_NEAR(Screen::renderScaleX(), 0.7f, 1e-6f);
    Screen::SetDrawableSize(540, 960, 540, 960, 96.f);
    EXPECT_EQ(Screen::width(), 378);
    EXPECT_EQ(Screen::height(), 672);
    Screen::SetDrawableSize(1080, 1920, 540, 960, 96.f);
    EXPECT_EQ(Screen::width(), 756) << "back to the same fraction, not shrunk by rounding";
    Screen::SetResolution(1080, 1920, false);
    EXPECT_EQ(Screen::renderScaleY(), 1.f);
}

TEST_F(ScreenSize, OddSizesAreClampedNotTrusted) {
    Screen::SetResolution(0, -5, false);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetResolution(100000, 2000, false);
    EXPECT_EQ(Screen::width(), 8192);
    Screen::SetDrawableSize(0, 0, 0, 0, 0.f);  // minimised
    EXPECT_EQ(Screen::drawableWidth(), 0);
    EXPECT_EQ(Screen::dpi(), 320.f) << "an unknown dpi keeps the last one";
}

TEST(Listeners, ChangesDuringACallAreSafe) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    int second = 0;
    int first = list.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        list.Remove(second);  // the next one is skipped from now on
        list.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = list.Add([&](int) { calls.push_back("second"); });
    list.Call(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "added 1"}));
    list.Remove(first);
    calls.clear();
    list.Call(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(Listeners, WindowEventsReachSubscribers) {
    std::vector<WindowEventType> seen;
    int id = WindowEvents::Subscribe([&](const WindowEvent& e) { seen.push_back(e.type); });
    WindowEvents::Publish({WindowEventType::FOCUS_LOST});
    WindowEvents::Publish({WindowEventType::MINIMIZED});
    WindowEvents::Unsubscribe(id);
    WindowEvents::Publish({WindowEventType::RESTORED});
    EXPECT_EQ(seen, (std::vector<WindowEventType>{WindowEventType::FOCUS_LOST, WindowEventType::MINIMIZED}));
    EXPECT_STREQ(WindowEventName(WindowEventType::ENTER_BACKGROUND), "enter_background");
}

}  // namespace
