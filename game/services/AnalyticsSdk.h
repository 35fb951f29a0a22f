#pragma once
// The analytics SDK the game starts at boot (GameManager, on creation). The game
// relies only on Initialize; keys and options are the SDK's own stored settings.
// No event leaves the device: the game's event calls are placeholders.
//
//   AnalyticsSdk::Current().Initialize();
//
// One SDK serves the whole run; tests install their own.
#include <memory>

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // Starts the SDK; a second call changes nothing.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // The installed SDK, or the local one made on first use.
    static AnalyticsSdk& Current();
    // Replaces the SDK for the rest of the run; nullptr brings back a fresh local one.
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);
};

// The SDK of this build: marks itself initialised and says so in the log.
class LocalAnalyticsSdk : public AnalyticsSdk {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};
