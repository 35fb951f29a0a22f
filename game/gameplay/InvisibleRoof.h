#pragma once
// A roof that fades out while the player is under it (its trigger volume) and
// fades back when the player leaves, in the look of the current season.
//
// Entering: the season's `firstMaterial`, faded to alpha 0 over 0.2 s on the
// roof's own instance, then `secondMaterial` (the see-through look). Leaving: the
// material shown then fades to alpha 1 over 0.2 s, then `baseMaterial`. Every
// fade runs to its end, so entering and leaving within 0.2 s still ends on the
// base material.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class InvisibleRoof : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "InvisibleRoof";
    static constexpr float FADE_SECONDS = 0.2f;

    engine::Ref<engine::MeshRenderer> roofMeshRenderer;
    // One material per season (at least three each).
    std::vector<engine::Material*> firstMaterial;   // faded out as the player enters
    std::vector<engine::Material*> secondMaterial;  // shown while the player is under the roof
    std::vector<engine::Material*> baseMaterial;    // the normal look
    int currentSeason = 0;                          // taken on the first frame

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Show(const std::vector<engine::Material*>& list);
    // Fades the roof's current instance to `alpha`, then shows `then`.
    void FadeTo(float alpha, const std::vector<engine::Material*>* then);
};
