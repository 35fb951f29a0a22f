#include "game/gameplay/WallColorChange.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/StageSeason.h"

ENGINE_REGISTER_COMPONENT(WallColorChange, r) {
    r.Field("wallMeshRenderer", &WallColorChange::wallMeshRenderer)
        .Field("baseMaterial", &WallColorChange::baseMaterial)
        .Field("currentSeason", &WallColorChange::currentSeason);
}

void WallColorChange::Start() {
    wallMeshRenderer = GetComponent<engine::MeshRenderer>();
    currentSeason = StageSeason::Current();
    if (!wallMeshRenderer) return;
    if (engine::Material* m = StageSeason::Pick(baseMaterial, currentSeason, "WallColorChange"))
        wallMeshRenderer->SetSharedMaterial(m);
}
