#include "engine/platform/WindowEvents.h"

#include "engine/platform/ListenerList.h"

namespace engine {

namespace {
ListenerList<const WindowEvent&>& Listeners() {
    // Never destroyed: subscribers held in other statics unsubscribe during exit.
    static auto* l = new ListenerList<const WindowEvent&>();
    return *l;
}
}  // namespace

const char* WindowEventName(WindowEventType t) {
    switch (t) {
        case WindowEventType::SHOWN:
            return "shown";
        case WindowEventType::HIDDEN:
            return "hidden";
        case WindowEventType::MINIMIZED:
            return "minimized";
        case WindowEventType::MAXIMIZED:
            return "maximized";
        case WindowEventType::RESTORED:
            return "restored";
        case WindowEventType::FOCUS_GAINED:
            return "focus_gained";
        case WindowEventType::FOCUS_LOST:
            return "focus_lost";
        case WindowEventType::RESIZED:
            return "resized";
        case WindowEventType::CLOSE_REQUESTED:
            return "close_requested";
        case WindowEventType::ENTER_BACKGROUND:
            return "enter_background";
        case WindowEventType::ENTER_FOREGROUND:
            return "enter_foreground";
        case WindowEventType::CONTEXT_LOST:
            return "context_lost";
        case WindowEventType::CONTEXT_RESTORED:
            return "context_restored";
    }
    return "?";
}

int WindowEvents::Subscribe(Listener fn) {
    return Listeners().Add(std::move(fn));
}

void WindowEvents::Unsubscribe(int id) {
    Listeners().Remove(id);
}

void WindowEvents::Publish(const WindowEvent& e) {
    Listeners().Call(e);
}

}  // namespace engine
