/*
 * Registers the renderer's settings and finds the particle system it draws.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystemRenderer, r) {
    r.Field("material", &ParticleSystemRenderer::material);
    r.Field("visible", &ParticleSystemRenderer::visible);
    r.Field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
    r.Field("sortByDistance", &ParticleSystemRenderer::sortByDistance);
}

// Caches the component in system_, which is mutable for this const method. While the reference
// yields null, each call searches again.
ParticleSystem* ParticleSystemRenderer::system() const {
    ParticleSystem* s = system_.get();
    if (!s) {
        s = GetComponent<ParticleSystem>();
        system_ = s;
    }
    return s;
}

}  // namespace engine
