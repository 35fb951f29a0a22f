#include "game/ui/UITutorial.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UITutorial, r) {}
