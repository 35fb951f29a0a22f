#pragma once
// A wall that wears the current season's material, chosen on its first frame.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class WallColorChange : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "WallColorChange";

    engine::Ref<engine::MeshRenderer> wallMeshRenderer;  // the one on this object, taken on the first frame
    std::vector<engine::Material*> baseMaterial;         // one per season (at least three)
    int currentSeason = 0;                               // taken on the first frame
    // Metres of the top face one repeat of the season material's texture covers
    // (the floor's snow), whatever the piece's size; 0 keeps the material's tiling.
    float textureTile = 0;

    void Start() override;
};
