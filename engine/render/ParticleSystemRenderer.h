#pragma once
// Draws the ParticleSystem on the same object as camera-facing quads in the
// transparent pass, with its material's texture, blending and colour (which
// multiplies each particle's colour). A material with MaterialShader::HIDDEN, or
// visible = false, draws nothing (the UI draws such a system itself).
#include "engine/object/Ref.h"
#include "engine/render/RenderList.h"

namespace engine {

class Material;
class ParticleSystem;

class ParticleSystemRenderer : public ListedComponent<ParticleSystemRenderer> {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystemRenderer";

    // None: soft white dots, alpha-blended.
    Material* material = nullptr;
    bool visible = true;
    int sortingOrder = 0;
    // Draws the particles furthest from the camera first (costs a sort per frame).
    bool sortByDistance = false;

    Material* sharedMaterial() const { return material; }
    void SetSharedMaterial(Material* m) { material = m; }
    ParticleSystem* system() const;

private:
    mutable Ref<ParticleSystem> system_;
};

}  // namespace engine
