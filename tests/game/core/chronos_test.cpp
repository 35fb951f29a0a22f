/*
 * Checks the delayed calls of Chronos: an action is handed over with a delay in real or game time,
 * and a component on a hidden scene object runs it in a later frame. The first call makes that
 * runner, and later calls share it through Chronos::instance(). The tests queue calls, advance the
 * engine's frames and then look at captured flags, the scene and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "game/core/Chronos.h"

using namespace engine;

namespace {

class ChronosTest : public coretest::CoreTest {
protected:
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::INFO) out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST_F(ChronosTest, FirstCallSetsUpTheHiddenRunnerAndLogsOnce) {
    int fired = 0;
    // The call itself logs only the first two lines; "Chronos Init Done!" needs frames to run, so
    // it is expected only after RunFor.
    Chronos::WaitOnRealtimeSecond([&fired] { ++fired; }, 0.1f);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Chronos usage detected!!", "Chronos Init..."}));
    GameObject* runner = scene().Find("[UTILITY]Chronos");
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->hideInHierarchy);
    EXPECT_FALSE(runner->dontDestroyOnLoad);
    EXPECT_EQ(Chronos::instance(), runner->GetComponent<Chronos>());

    Chronos::WaitOnSecond([&fired] { ++fired; }, 0.2f);
    RunFor(0.5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Chronos usage detected!!", "Chronos Init...",
                                                     "Chronos Init Done!"}));
    EXPECT_EQ(scene().CountObjectsOfType<Chronos>(), 1);
}

TEST_F(ChronosTest, RealTimeRunsWhilePausedAndGameTimeWaits) {
    bool real = false, game = false;
    Time::SetTimeScale(0);
    Chronos::WaitOnRealtimeSecond([&real] { real = true; }, 0.5f);
    Chronos::WaitOnSecond([&game] { game = true; }, 0.5f);
    // Stops short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s, past it.
    RunFor(0.45);
    EXPECT_FALSE(real);
    RunFor(0.1);
    EXPECT_TRUE(real);
    RunFor(5);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1);
    // The game clock stood still for the 5.55 s so far, so the whole 0.5 s is still to wait: 0.45
    // s is too little, 0.55 s enough.
    RunFor(0.45);
    EXPECT_FALSE(game);
    RunFor(0.1);
    EXPECT_TRUE(game);
}

TEST_F(ChronosTest, ZeroDelayRunsLaterNotInsideTheCall) {
    int fired = 0;
    Chronos::WaitOnRealtimeSecond([&fired] { ++fired; }, 0);
    EXPECT_EQ(fired, 0);
    Tick(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(ChronosTest, CallWithoutActionIsRefusedWithOneWarning) {
    Chronos::WaitOnRealtimeSecond(nullptr, 0.1f);
    Chronos::WaitOnSecond(Chronos::Action{}, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "without an action"), 2);
    RunFor(0.5);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 2);
    EXPECT_FALSE(log.Contains("Chronos Init Done!"));
}

TEST_F(ChronosTest, DestroyedRunnerDropsItsCallsAndIsMadeAgain) {
    bool dropped = false, later = false;
    Chronos::WaitOnRealtimeSecond([&dropped] { dropped = true; }, 0.2f);
    Destroy(&Chronos::instance()->gameObject());
    Tick();
    Chronos::WaitOnRealtimeSecond([&later] { later = true; }, 0.2f);
    // Outlasts both 0.2 s delays, so a false flag means a lost call, not one still waiting.
    RunFor(0.5);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(later);
    EXPECT_EQ(scene().CountObjectsOfType<Chronos>(), 1);
}

TEST_F(ChronosTest, SecondRunnerRemovesItself) {
    Chronos::WaitOnRealtimeSecond([] {}, 1);
    Chronos* first = Chronos::instance();
    GameObject* extra = GameObject::Create("extra");
    extra->AddComponent<Chronos>();
    Tick();
    EXPECT_EQ(Chronos::instance(), first);
    EXPECT_EQ(scene().Find("extra"), nullptr);
}
