/*
 * Registers the light's two loadable fields and picks the main light from the list of lights.
 */
#include "engine/render/Light.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderList.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light, r) {
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
}

Light* Light::main() {
    // A destroyed light can still be in the list, so it is skipped.
    for (Light* l : RenderList<Light>::All())
        if (!l->IsDestroyed()) return l;
    return nullptr;
}

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

}  // namespace engine
