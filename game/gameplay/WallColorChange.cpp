#include "game/gameplay/WallColorChange.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/StageSeason.h"

ENGINE_REGISTER_COMPONENT(WallColorChange, r) {
    r.Field("wallMeshRenderer", &WallColorChange::wallMeshRenderer)
        .Field("baseMaterial", &WallColorChange::baseMaterial)
        .Field("currentSeason", &WallColorChange::currentSeason)
        .Field("textureTile", &WallColorChange::textureTile);
}

void WallColorChange::Start() {
    wallMeshRenderer = GetComponent<engine::MeshRenderer>();
    currentSeason = StageSeason::Current();
    if (!wallMeshRenderer) return;
    engine::Material* m = StageSeason::Pick(baseMaterial, currentSeason, "WallColorChange");
    if (!m) return;
    wallMeshRenderer->SetSharedMaterial(m);
    if (textureTile > 0 && m->mainTexture) {
        // The box's top face runs u along x and v along z: one repeat per textureTile metres.
        const engine::Vec3 size = glm::abs(transform().lossyScale());
        wallMeshRenderer->material()->textureScale = engine::Vec2(size.x, size.z) / textureTile;
    }
}
