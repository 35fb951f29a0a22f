#include "game/gameplay/Windable.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/WindFan.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Windable, r) {
    r.Field("inWindZone", &Windable::inWindZone)
        .Field("windZone", &Windable::windZone)
        .Field("playerControl", &Windable::playerControl);
}

void Windable::Start() {
    playerControl = GetComponent<PlayerController>();
    rb = GetComponent<Rigidbody>();
}

void Windable::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Wind")) return;
    ++windZoneCount_;
    windZone = &other.gameObject();
    inWindZone = true;
}

void Windable::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Wind")) return;
    --windZoneCount_;
    if (windZoneCount_ < 1) inWindZone = false;
}

void Windable::FixedUpdate() {
    if (!inWindZone || !windZone || !rb) return;
    const WindFan* fan = windZone->GetComponent<WindFan>();
    if (!fan) return;
    Vec3 force = fan->direction * fan->strength;
    if (playerControl && !playerControl->isMoving) force *= STANDING_FACTOR;
    rb->AddForce(force);
}
