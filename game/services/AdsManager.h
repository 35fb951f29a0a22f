#pragma once
// The advertising and event-reporting side of the game, and the start of the
// social SDK. Advertising and events are placeholders in this build: no
// advertisement is loaded or shown, no reward is granted, no event is sent.
//
// On creation it starts the social SDK (SocialSdk.h) and listens to its
// visibility callback: while the SDK reports the game hidden, game time stops
// (time scale 0) and the music and effects pause.
#include <functional>
#include <string>

#include "game/core/SingletonComponent.h"

class AdsManager : public SingletonComponent<AdsManager> {
public:
    static constexpr const char* TYPE_NAME = "AdsManager";
    using Callback = std::function<void()>;

    // Key texts of the two phone builds, set on the scene object; nothing reads them.
    std::string iosKey;
    std::string androidKey;

    void Awake() override;

    // Completion callback of the social SDK's initialisation.
    void InitCallback();
    // Visibility callback of the social SDK.
    void OnHideGame(bool isGameShown);

    // Always false: no rewarded video is ever loaded.
    bool IsRewardedVideoReady() const { return false; }
    // Keeps the callbacks (replacing any earlier pair) and calls neither.
    void ShowRewardedVideo(Callback onSuccess, Callback onFailed);
    void LoadInterstitial() {}
    void ShowInterstitial() {}
    void SendAnalyticsEvent(const std::string& name, const std::string& id, const std::string& content);
    void SendAnalyticsEvent(const std::string& name);

    // The callbacks kept by the last ShowRewardedVideo (tests).
    const Callback& onSuccessRewarded() const { return onSuccessRewarded_; }
    const Callback& onFailedRewarded() const { return onFailedRewarded_; }

private:
    Callback onSuccessRewarded_;
    Callback onFailedRewarded_;
    [[maybe_unused]] int countInterstitial = 0;  // for interstitial pacing; no placeholder uses it
    bool hidden_ = false;
    float timeScaleBeforeHide_ = 1;
};
