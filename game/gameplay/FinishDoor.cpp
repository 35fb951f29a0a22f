#include "game/gameplay/FinishDoor.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FinishDoor, r) {
    r.Field("finishDestination", &FinishDoor::finishDestination);
}
