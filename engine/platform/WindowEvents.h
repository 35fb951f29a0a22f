#pragma once
// What happens to the game's window, published to whoever cares (the game pauses
// when the window goes to the background, the renderer rebuilds after a lost
// context). The window publishes; tests may publish too.
//
//   int id = WindowEvents::Subscribe([](const WindowEvent& e) {
//       if (e.type == WindowEventType::FOCUS_LOST) Pause();
//   });
#include <functional>

namespace engine {

enum class WindowEventType {
    SHOWN,
    HIDDEN,
    MINIMIZED,
    MAXIMIZED,
    RESTORED,
    FOCUS_GAINED,
    FOCUS_LOST,
    RESIZED,           // width and height: the new drawable size in pixels
    CLOSE_REQUESTED,   // the user closed the window (the quit request follows)
    ENTER_BACKGROUND,  // phones: the app is about to stop being visible
    ENTER_FOREGROUND,  // phones: visible again
    CONTEXT_LOST,      // GL objects are gone; the renderer drops its handles
    CONTEXT_RESTORED,  // a fresh context is current; the renderer rebuilds
};

const char* WindowEventName(WindowEventType t);

struct WindowEvent {
    WindowEventType type;
    int width = 0, height = 0;
};

class WindowEvents {
public:
    using Listener = std::function<void(const WindowEvent&)>;
    static int Subscribe(Listener fn);
    static void Unsubscribe(int id);
    static void Publish(const WindowEvent& e);
};

}  // namespace engine
