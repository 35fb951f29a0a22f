#include "engine/platform/SdlSession.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEvents.h"

namespace engine {

SdlSession::SdlSession() {
    // Without the hint the back button closes the app before the game sees it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_) Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    inputListener_ = SdlEvents::Subscribe([](const SDL_Event& e) { Input::HandleEvent(e); });
}

SdlSession::~SdlSession() {
    SdlEvents::Unsubscribe(inputListener_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
}

}  // namespace engine
