#include "game/gameplay/WindFan.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(WindFan, r) {
    r.Field("strength", &WindFan::strength)
        .Field("direction", &WindFan::direction)
        .Field("parent", &WindFan::parent);
}

void WindFan::Start() {
    if (parent) direction = parent->transform().forward();
}
