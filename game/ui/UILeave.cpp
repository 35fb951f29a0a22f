#include "game/ui/UILeave.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UILeave, r) {}
