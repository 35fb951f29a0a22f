#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include "engine/platform/ListenerList.h"

namespace engine {

namespace {
ListenerList<const SDL_Event&>& Listeners() {
    // Never destroyed: subscribers held in other statics unsubscribe during exit.
    static auto* l = new ListenerList<const SDL_Event&>();
    return *l;
}
}  // namespace

int SdlEvents::Subscribe(Listener fn) {
    return Listeners().Add(std::move(fn));
}

void SdlEvents::Unsubscribe(int id) {
    Listeners().Remove(id);
}

void SdlEvents::Dispatch(const SDL_Event& e) {
    Listeners().Call(e);
}

int SdlEvents::Pump() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return 0;
    int n = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Dispatch(e);
        ++n;
    }
    return n;
}

}  // namespace engine
