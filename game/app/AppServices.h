#pragma once
// The systems a frame drives (input, tweens, physics) and the services behind
// the game's sound and vibration, installed for one run and removed after it.
// Headless runs get the recording back ends, whose calls go to the trace, and no
// renderer unless they have an offscreen window (for screenshots). The
// shell's answer to the window going away is here too: sound pauses while the
// window is hidden, and held input is let go when it loses focus. A Save of the
// preference store that failed (a full disk, a held file) is tried again from
// the frames, at most once a second.
namespace engine {
class Engine;
class Window;
}  // namespace engine

class AppServices {
public:
    // With a window (real or offscreen) the renderer is installed too.
    AppServices(engine::Engine& engine, bool headless, engine::Window* window);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The window build's sound device and vibrator, opened once the first frame
    // is on screen: opening a device can take a tenth of a second (longer where
    // the first driver tried has no device), which the loading screen need not
    // wait for. Until then the game is silent; clips loaded meanwhile are readied
    // when first played. Does nothing headless or when already open.
    void OpenDevices();

private:
    engine::Engine& engine_;
    int windowListener_ = 0;
    int prefsRetryHook_ = 0;
    bool devicesPending_ = false;
};
