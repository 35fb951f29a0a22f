#include "game/ui/UIPause.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIPause, r) {}
