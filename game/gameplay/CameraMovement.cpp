#include "game/gameplay/CameraMovement.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CameraMovement, r) {}
