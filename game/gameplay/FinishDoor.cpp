#include "game/gameplay/FinishDoor.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/Chronos.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FinishDoor, r) {
    r.Field("doorBlock", &FinishDoor::doorBlock)
        .Field("doorFinish", &FinishDoor::doorFinish)
        .Field("door", &FinishDoor::door)
        .Field("fakeDoor", &FinishDoor::fakeDoor)
        .Field("finishDestination", &FinishDoor::finishDestination);
}

void FinishDoor::ActivateDoor() {
    // The stage may be replaced within the 0.2 s; the swap then finds nothing.
    Ref<FinishDoor> self(this);
    Chronos::WaitOnRealtimeSecond(
        [self] {
            if (!self) return;
            if (self->fakeDoor) self->fakeDoor->SetActive(false);
            if (self->door) self->door->SetActive(true);
        },
        ACTIVATE_DELAY);
}

void FinishDoor::SlightlyOpenDoor() {
    if (doorBlock) doorBlock->SetActive(false);
    if (doorFinish) doorFinish->SetActive(true);
    if (door) Tween::BlendableLocalRotateBy(door->transform(), {0, AJAR_DEGREES, 0}, AJAR_SECONDS);
}
