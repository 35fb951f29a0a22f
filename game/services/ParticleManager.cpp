#include "game/services/ParticleManager.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ParticleManager, r) {}
