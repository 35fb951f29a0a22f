#include "game/ui/UIWin.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIWin, r) {}
