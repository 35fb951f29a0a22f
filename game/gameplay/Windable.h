#pragma once
// Pushes the rigid body on its object while it is inside wind zones (trigger
// volumes tagged "Wind" with a WindFan). Zones are counted in and out; while the
// count is positive the body is pushed by the fan of the zone entered last, even
// after leaving that zone while still inside another. On the player the push is
// three times as hard while the player stands still.
//
// A zone that is switched off or destroyed while the body is inside it sends no
// exit (see docs/physics.md); the count then stays up, and a destroyed zone
// simply pushes no more.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class PlayerController;
namespace engine {
class Rigidbody;
}

class Windable : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Windable";
    // How much harder the wind pushes a player who is standing still.
    static constexpr float STANDING_FACTOR = 3.f;

    bool inWindZone = false;
    engine::Ref<engine::GameObject> windZone;     // the zone entered last
    engine::Ref<PlayerController> playerControl;  // on the same object, or none

    int windZoneCount() const { return windZoneCount_; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    int windZoneCount_ = 0;
    engine::Ref<engine::Rigidbody> rb;
};
