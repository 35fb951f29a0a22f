#include "game/services/ResourceManager.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ResourceManager, r) {}
