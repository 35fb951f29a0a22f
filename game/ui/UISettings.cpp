#include "game/ui/UISettings.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UISettings, r) {}
