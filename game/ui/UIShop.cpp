#include "game/ui/UIShop.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIShop, r) {}
