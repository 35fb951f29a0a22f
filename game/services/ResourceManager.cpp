#include "game/services/ResourceManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(ResourceManager, r) {
    r.Field("color", &ResourceManager::color)
        .Field("names", &ResourceManager::names)
        .Field("CharacterMesh", &ResourceManager::CharacterMesh)
        .Field("CharacterMeshRender", &ResourceManager::CharacterMeshRender)
        .Field("EnemyMesh", &ResourceManager::EnemyMesh)
        .Field("EnemyMeshRender", &ResourceManager::EnemyMeshRender)
        .Field("HostageMesh", &ResourceManager::HostageMesh)
        .Field("HostageMeshRender", &ResourceManager::HostageMeshRender)
        .Field("hostageMaterial", &ResourceManager::hostageMaterial)
        .Field("clothMaterial", &ResourceManager::clothMaterial)
        .Field("hatMaterial", &ResourceManager::hatMaterial);
}

void ResourceManager::ChangeBackground(engine::Camera* /*cam*/) {
    ++counter_;
}

void ResourceManager::ReloadName() {
    usedName_ = names;
}
