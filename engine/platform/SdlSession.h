#pragma once
// The desktop shell's SDL set-up beyond the window: gamepads on, every SDL event
// handed to input, the phone's back button kept for the game; SDL shut down at
// the end. Make one after the window (which starts SDL's video) and drop it
// after everything that uses SDL (audio, haptics) is gone.
namespace engine {

class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    int inputListener_ = 0;
    bool controllers_ = false;
};

}  // namespace engine
