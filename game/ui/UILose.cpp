#include "game/ui/UILose.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UILose, r) {}
