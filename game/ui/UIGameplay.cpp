#include "game/ui/UIGameplay.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIGameplay, r) {}
