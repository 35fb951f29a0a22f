#include "game/ui/UIMenu.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIMenu, r) {}
