#pragma once
// Lookup tables of colours, names, meshes and materials, set on the scene's
// manager object. Nothing in the game reads them yet; they are kept so that
// scenes and templates that fill them load.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class Camera;
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class ResourceManager : public SingletonComponent<ResourceManager> {
public:
    static constexpr const char* TYPE_NAME = "ResourceManager";

    std::vector<engine::Color> color;
    std::vector<std::string> names;
    std::vector<engine::Ref<engine::MeshFilter>> CharacterMesh;
    std::vector<engine::Ref<engine::MeshRenderer>> CharacterMeshRender;
    std::vector<engine::Ref<engine::MeshFilter>> EnemyMesh;
    std::vector<engine::Ref<engine::MeshRenderer>> EnemyMeshRender;
    std::vector<engine::Ref<engine::MeshFilter>> HostageMesh;
    std::vector<engine::Ref<engine::MeshRenderer>> HostageMeshRender;
    std::vector<engine::Material*> hostageMaterial;
    std::vector<engine::Material*> clothMaterial;
    std::vector<engine::Material*> hatMaterial;

    // Counts one call; the camera is not used.
    void ChangeBackground(engine::Camera* cam);
    // `usedName` becomes a copy of `names`, in order.
    void ReloadName();

    const std::vector<std::string>& usedName() const { return usedName_; }
    int counter() const { return counter_; }
    int maxColor() const { return maxColor_; }

private:
    std::vector<std::string> usedName_;
    int maxColor_ = 5;
    int counter_ = 0;
};
