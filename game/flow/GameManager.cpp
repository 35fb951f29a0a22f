#include "game/flow/GameManager.h"

#include "engine/assets/ComponentRegistry.h"

// The fields set on the scene object come with the level lifecycle.
ENGINE_REGISTER_COMPONENT(GameManager, r) {}
