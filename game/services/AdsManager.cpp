#include "game/services/AdsManager.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/object/Ref.h"
#include "engine/time/Engine.h"
#include "game/core/DevLog.h"
#include "game/services/SocialSdk.h"

ENGINE_REGISTER_COMPONENT(AdsManager, r) {
    r.Field("iosKey", &AdsManager::iosKey);
    r.Field("androidKey", &AdsManager::androidKey);
}

void AdsManager::Awake() {
    SocialSdk& sdk = SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK outlives this component: its callbacks must find it gone, not dangle.
    engine::Ref<AdsManager> self = this;
    sdk.Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideGame(isGameShown);
        });
}

void AdsManager::InitCallback() {
    SocialSdk& sdk = SocialSdk::Current();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        DevLog::LogWarning("Failed to initialise the social SDK");
}

void AdsManager::OnHideGame(bool isGameShown) {
    // Showing the game again brings back the scale it had when it was hidden rather
    // than 1, so a game hidden behind the pause screen stays paused.
    if (!isGameShown && !hidden_) {
        hidden_ = true;
        timeScaleBeforeHide_ = engine::Time::timeScale();
    }
    if (isGameShown && hidden_) {
        hidden_ = false;
        engine::Time::SetTimeScale(timeScaleBeforeHide_);
    }
    if (!isGameShown) engine::Time::SetTimeScale(0);
    engine::Audio::SetPaused(!isGameShown);
}

void AdsManager::ShowRewardedVideo(Callback onSuccess, Callback onFailed) {
    onSuccessRewarded_ = std::move(onSuccess);
    onFailedRewarded_ = std::move(onFailed);
}

void AdsManager::SendAnalyticsEvent(const std::string&, const std::string&, const std::string&) {}

void AdsManager::SendAnalyticsEvent(const std::string&) {}
