/*
 * Checks how AdsManager starts the social SDK, stores reward callbacks, and stops time and sound
 * while the window is hidden. Tests that create the manager install an SDK first, because the
 * request to initialise is already made by the time Make returns. Window changes go in through
 * WindowEvents, and their effect is read back from engine::Time and engine::Audio. These and the
 * installed SDKs are static state, shared between tests.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/platform/WindowEvents.h"
#include "engine/time/Engine.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsSdk.h"
#include "game/services/SocialSdk.h"

using engine::GameObject;
using engine::WindowEvents;
using engine::WindowEventType;

namespace {

// A social SDK that says what it was asked, and initialises only if told to.
class ScriptedSocialSdk : public SocialSdk {
public:
    // Init copies this into `initialized`, so it has to be set before the manager is created.
    bool succeeds = true;
    bool initialized = false;
    int inits = 0, activations = 0;
    // Init only stores the callbacks. A test fires onInit itself and can look at the state between
    // the request and its completion.
    InitDelegate onInit;
    HideDelegate onHide;

    bool IsInitialized() const override { return initialized; }
    void Init(InitDelegate init, HideDelegate hide, std::string_view) override {
        ++inits;
        onInit = std::move(init);
        onHide = std::move(hide);
        initialized = succeeds;
    }
    void ActivateApp() override { ++activations; }
};

class AdsManagerTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        SocialSdk::Install(nullptr);
        AnalyticsSdk::Install(nullptr);
        // The pause flag outlives a test that stops halfway through a hide, so it is cleared here.
        engine::Audio::SetPaused(false);
    }
    AdsManager* Make() { return GameObject::Create("Ads")->AddComponent<AdsManager>(); }
    ScriptedSocialSdk& Scripted() {
        auto sdk = std::make_unique<ScriptedSocialSdk>();
        // Taken before the move: the unique_ptr changes hands but the object stays where it is.
        // Use the reference only until another SDK is installed.
        ScriptedSocialSdk& ref = *sdk;
        SocialSdk::Install(std::move(sdk));
        return ref;
    }
    LocalSocialSdk& Local() {
        auto sdk = std::make_unique<LocalSocialSdk>();
        LocalSocialSdk& ref = *sdk;
        SocialSdk::Install(std::move(sdk));
        return ref;
    }
    static void Window(WindowEventType t) { WindowEvents::Publish({t}); }
};

TEST_F(AdsManagerTest, CreationInitialisesTheSocialSdkOnceAndActivatesWhenDone) {
    ScriptedSocialSdk& sdk = Scripted();
    Make();
    ASSERT_EQ(sdk.inits, 1);
    EXPECT_EQ(sdk.activations, 0);  // not before the SDK says it has finished
    sdk.onInit();
    EXPECT_EQ(sdk.activations, 1);
    // A second creation in the same run finds the SDK initialised and only activates.
    Make();
    EXPECT_EQ(sdk.inits, 1);
    // No onInit is fired for the second manager; the count goes from 1 to 2 inside Make itself.
    EXPECT_EQ(sdk.activations, 2);
}

TEST_F(AdsManagerTest, FailedInitialisationIsLoggedAndNotRetried) {
    ScriptedSocialSdk& sdk = Scripted();
    sdk.succeeds = false;
    Make();
    sdk.onInit();
    EXPECT_EQ(sdk.activations, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING, "social SDK"), 1);
    // Ten more frames give a retry the chance to show up in `inits`.
    Tick(10);
    EXPECT_EQ(sdk.inits, 1);
}

TEST_F(AdsManagerTest, LocalSdkInitialisesAtOnceAndActivates) {
    LocalSocialSdk& sdk = Local();
    Make();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.activations(), 1);
}

TEST_F(AdsManagerTest, RewardedVideoIsNeverReadyAndItsCallbacksAreKeptButNeverCalled) {
    Local();
    AdsManager* ads = Make();
    int first = 0, second = 0, failed = 0;
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    ads->ShowRewardedVideo([&] { ++first; }, [&] { ++failed; });
    ads->LoadInterstitial();
    ads->ShowInterstitial();
    ads->SendAnalyticsEvent("level_start");
    ads->SendAnalyticsEvent("purchase", "skin3", "coins");
    // Lets frames pass, so a callback that was merely delayed would be counted too.
    RunFor(2);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    ads->ShowRewardedVideo([&] { ++second; }, nullptr);
    RunFor(2);
    EXPECT_EQ(first + second + failed, 0);
    // The second call replaced the pair: what is kept now is the second success and no failure.
    ASSERT_TRUE(ads->onSuccessRewarded());
    // Called by hand to tell which lambda was kept: only `second` may move.
    ads->onSuccessRewarded()();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(ads->onFailedRewarded());
}

TEST_F(AdsManagerTest, HiddenWindowStopsGameTimeAndSoundUntilShownAgain) {
    Local();
    Make();
    Tick();
    Window(WindowEventType::MINIMIZED);
    // A repeat handled as a new hide would find the scale already at 0, and showing could then
    // bring back 0 instead of 1.
    Window(WindowEventType::HIDDEN);  // the same change twice: reported once
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(engine::Audio::paused());
    double before = engine::Time::time();
    RunFor(1);
    // Exact comparison: at scale 0 a whole second of frames adds nothing to game time.
    EXPECT_EQ(engine::Time::time(), before);
    Window(WindowEventType::FOCUS_GAINED);  // focus alone does not show the game
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    Window(WindowEventType::RESTORED);
    Window(WindowEventType::SHOWN);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::Audio::paused());
    RunFor(1);
    EXPECT_NEAR(engine::Time::time(), before + 1, 1e-3);
}

TEST_F(AdsManagerTest, ShowingAgainRestoresTheTimeScaleFromBeforeTheHide) {
    Local();
    Make();
    struct Case {
        float before;
        WindowEventType hide, show;
    };
    for (Case c : {Case{1, WindowEventType::MINIMIZED, WindowEventType::RESTORED},
                   Case{0.5f, WindowEventType::ENTER_BACKGROUND, WindowEventType::ENTER_FOREGROUND},
                   Case{0, WindowEventType::HIDDEN, WindowEventType::SHOWN}}) {  // behind the pause screen
        // Set before the hide, as this is the value to come back. With 0 the game was already
        // paused, and showing the window must not start it.
        engine::Time::SetTimeScale(c.before);
        Window(c.hide);
        EXPECT_EQ(engine::Time::timeScale(), 0.f) << c.before;
        Window(c.show);
        EXPECT_EQ(engine::Time::timeScale(), c.before);
    }
}

TEST_F(AdsManagerTest, AGoneManagerIgnoresTheWindow) {
    Local();
    AdsManager* ads = Make();
    engine::Destroy(&ads->gameObject());
    // A frame passes so that the destruction has taken effect before the event is published.
    Tick();
    Window(WindowEventType::MINIMIZED);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(AdsManagerTest, AnalyticsSdkInitialisesOnce) {
    AnalyticsSdk& sdk = AnalyticsSdk::Current();
    // Needs an SDK nobody has initialised yet, so no earlier test may leave an initialised one
    // current.
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.Initialize();
    sdk.Initialize();
    EXPECT_TRUE(sdk.IsInitialized());
    // One log line after two calls shows that the second did not initialise again.
    EXPECT_EQ(log.Count(engine::LogLevel::INFO, "Analytics SDK initialised"), 1);
}

}  // namespace
