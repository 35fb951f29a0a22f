#include "game/gameplay/IslandRotation.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(IslandRotation, r) {}
