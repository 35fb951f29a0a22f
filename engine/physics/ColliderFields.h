#pragma once
// The template fields every collider shape shares, for their registrations.
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
TypeRegistrar<C>& ColliderFields(TypeRegistrar<C>& r) {
    return r.template Field<Vec3>("center", &Collider::center)
        .template Field<bool>("isTrigger", &Collider::isTrigger)
        .template Field<float>("friction", &Collider::friction);
}

}  // namespace engine
