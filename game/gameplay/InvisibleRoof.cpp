#include "game/gameplay/InvisibleRoof.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/StageSeason.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(InvisibleRoof, r) {
    r.Field("roofMeshRenderer", &InvisibleRoof::roofMeshRenderer)
        .Field("firstMaterial", &InvisibleRoof::firstMaterial)
        .Field("secondMaterial", &InvisibleRoof::secondMaterial)
        .Field("baseMaterial", &InvisibleRoof::baseMaterial)
        .Field("currentSeason", &InvisibleRoof::currentSeason);
}

void InvisibleRoof::Start() {
    currentSeason = StageSeason::Current();
    Show(baseMaterial);
}

void InvisibleRoof::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Show(firstMaterial);
    FadeTo(0, &secondMaterial);
}

void InvisibleRoof::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    FadeTo(1, &baseMaterial);
}

void InvisibleRoof::Show(const std::vector<Material*>& list) {
    if (!roofMeshRenderer) return;
    if (Material* m = StageSeason::Pick(list, currentSeason, "InvisibleRoof"))
        roofMeshRenderer->SetSharedMaterial(m);
}

void InvisibleRoof::FadeTo(float alpha, const std::vector<Material*>* then) {
    if (!roofMeshRenderer) return;
    MeshRenderer* renderer = roofMeshRenderer.get();
    Material* instance = renderer->material();
    // A fade may outlast its instance: the next material change retires it, and a
    // renderer keeps only a few retired instances. Write only while it is drawn.
    Ref<MeshRenderer> owner(renderer);
    auto drawn = [owner, instance] { return owner && owner->drawnMaterial(0) == instance; };
    Ref<InvisibleRoof> self(this);
    Tween::Fade(
        TweenTarget(instance, renderer),
        [drawn, instance, alpha] { return drawn() ? instance->GetColor() : Color(0, 0, 0, alpha); },
        [drawn, instance](const Color& c) {
            if (drawn()) instance->SetColor(c);
        },
        alpha, FADE_SECONDS)
        .OnComplete([self, then] {
            if (self) self->Show(*then);
        });
}
