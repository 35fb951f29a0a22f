#pragma once
// The one place that drains SDL's event queue. Every module that wants raw SDL
// events (the window, input, the shell) subscribes here instead of calling
// SDL_PollEvent itself, so no module steals events from another.
//
//   int id = SdlEvents::Subscribe([](const SDL_Event& e) { ... });
//   SdlEvents::Pump();   // once per frame, by the shell (before Engine::Tick)
//
// Listeners run in subscription order; they may subscribe or unsubscribe while
// called (changes take effect for the next event).
#include <functional>

union SDL_Event;

namespace engine {

class SdlEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    static int Subscribe(Listener fn);
    static void Unsubscribe(int id);
    // Hands every queued event to every listener; returns the number of events.
    // Does nothing (returns 0) while SDL's event subsystem is not running.
    static int Pump();
    // Hands one event to the listeners (tests, synthetic events).
    static void Dispatch(const SDL_Event& e);
};

}  // namespace engine
