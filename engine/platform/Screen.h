#pragma once
// The screen the game draws on, in pixels.
//
// `width()`/`height()` are the resolution the game renders at: the window's
// drawable size unless `SetResolution` asked for less, in which case the scene is
// drawn into a smaller target and scaled up to the window (the frame-rate
// resolution scaler uses this). Overlay (UI) coordinates and the camera's aspect
// use this resolution too, so lowering it changes sharpness, never layout.
//
// The window (or an offscreen context) reports its size through SetDrawableSize;
// with no window at all (headless) the screen keeps a default portrait size.
#include <functional>

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr int NEVER_SLEEP = -1;

    // Current render resolution.
    static int width();
    static int height();
    // Size of the window's framebuffer in pixels (what the image is scaled up to).
    static int drawableWidth();
    static int drawableHeight();
    // Size of the window in the desktop's units (differs from the drawable size on
    // high-DPI screens); pointer positions arrive in these units.
    static int windowWidth();
    static int windowHeight();
    // Dots per inch of the display the window is on (96 when unknown).
    static float dpi();

    // Render at w x h (each clamped to 1..8192; more than the drawable size draws
    // supersampled). After a window resize the same fraction of the new size is kept. Full screen is switched
    // as asked when a window exists.
    static void SetResolution(int w, int h, bool fullScreen);
    // Back to the full drawable size.
    static void ResetResolution();
    // w / drawableWidth and h / drawableHeight (1 when drawing at full size).
    static float renderScaleX();
    static float renderScaleY();

    static bool fullScreen();
    static void SetFullScreen(bool on);

    // Seconds before the display may dim, or NEVER_SLEEP. Applied to the system
    // screen saver when a window exists.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Called by the window (or offscreen context) on creation and on every resize.
    static void SetDrawableSize(int w, int h, int windowW, int windowH, float dpi);
    // The window's switch for full screen (installed by the window).
    static void SetFullScreenHandler(std::function<void(bool)> fn);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
