#pragma once
// The gamepads input has opened, for the haptics layer's rumble. Internal to the
// engine's SDL back ends; game code never sees SDL types.
#include <SDL.h>

#include <vector>

namespace engine::input_detail {
const std::vector<SDL_GameController*>& OpenControllers();
}
