#pragma once
// The social SDK the game starts at boot (AdsManager, on creation). The game
// relies on these calls and callbacks only: whether it is initialised, Init with a
// completion callback and a visibility callback, and the app activation event.
//
// The SDK may hide the game (on a phone: while the app is in the background; on
// the desktop: while the window is minimised or hidden) and tells the game through
// the visibility callback, false when hidden and true when shown again. The
// initialised state lasts for the run; tests install their own SDK.
#include <functional>
#include <memory>
#include <string_view>

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK with its stored settings. `onInit` runs once when it has
    // finished, initialised or not; `onHideUnity` on every change of visibility
    // from then on. An empty `accessToken` signs nobody in.
    virtual void Init(InitDelegate onInit, HideDelegate onHideUnity, std::string_view accessToken = {}) = 0;
    // Reports that the app came to the foreground (the activation event).
    virtual void ActivateApp() = 0;

    // The installed SDK, or the local one made on first use.
    static SocialSdk& Current();
    // Replaces the SDK for the rest of the run; nullptr brings back a fresh local one.
    static void Install(std::unique_ptr<SocialSdk> sdk);
};

// The SDK of this build. It initialises at once (the completion callback runs
// inside Init) and follows the game's window: minimised, hidden or sent to the
// background hides the game; restored, shown or back in the foreground shows it.
// Each change is reported once, however many window events carry it.
class LocalSocialSdk : public SocialSdk {
public:
    LocalSocialSdk() = default;
    ~LocalSocialSdk() override;
    LocalSocialSdk(const LocalSocialSdk&) = delete;
    LocalSocialSdk& operator=(const LocalSocialSdk&) = delete;

    bool IsInitialized() const override { return initialized_; }
    void Init(InitDelegate onInit, HideDelegate onHideUnity, std::string_view accessToken = {}) override;
    void ActivateApp() override;

    int activations() const { return activations_; }
    bool gameShown() const { return shown_; }

private:
    void OnWindowShown(bool shown);

    bool initialized_ = false;
    bool shown_ = true;
    int activations_ = 0;
    int windowListener_ = 0;
    HideDelegate onHide_;
};
