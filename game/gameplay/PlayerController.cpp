#include "game/gameplay/PlayerController.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerController, r) {}
