#include "game/services/AdsManager.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AdsManager, r) {}
