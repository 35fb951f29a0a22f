#pragma once
// Draws the mesh of the MeshFilter on the same object with a list of materials,
// one per submesh (the last one repeats when there are fewer).
//
// Shared materials are the assets; `material()` gives this renderer its own copy
// (made on first call) so changes to it (a fade) touch no other renderer:
//
//   roof->SetSharedMaterial(fadeOut[season]);
//   Tween::Fade(roof->material(), 0.f, 0.2f);   // only this roof fades
//
// A missing mesh or material is drawn as a magenta box / magenta surface, with one
// warning per renderer.
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/render/RenderList.h"

namespace engine {

class Material;
class Mesh;
class MeshFilter;

class MeshRenderer : public ListedComponent<MeshRenderer> {
public:
    static constexpr const char* TYPE_NAME = "MeshRenderer";
    MeshRenderer();
    ~MeshRenderer() override;

    // The first shared material (none when the list is empty).
    Material* sharedMaterial() const;
    // Replaces the first shared material; an instance made from the old one is
    // dropped (kept alive a while for tweens still holding it, never drawn again).
    void SetSharedMaterial(Material* m);
    // Same as SetSharedMaterial (a material given directly is drawn as it is).
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    const std::vector<Material*>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(const std::vector<Material*>& list);

    // This renderer's own copy of material `index`, made on first call. Lives as
    // long as the renderer (or until that slot's shared material is replaced).
    // Never null: with no material set it copies the magenta placeholder.
    Material* material(int index = 0);
    // What is drawn for submesh `i`: the instance if one exists, else the shared one.
    Material* drawnMaterial(int index) const;

    // Not drawn while false (the component itself may stay enabled).
    bool visible = true;
    // Bigger is later within the same pass (transparent items of equal depth).
    int sortingOrder = 0;

    // The mesh this renderer draws (from the MeshFilter on its object), or none.
    Mesh* mesh() const;
    // MeshFilter::occluder, or none.
    const Mesh* occluder() const;
    // Set once the renderer has warned about a missing mesh or material.
    bool warnedMissing = false;

private:
    void Retire(std::unique_ptr<Material> instance);

    std::vector<Material*> materials_;
    std::vector<std::unique_ptr<Material>> instances_;  // parallel to materials_, null until asked
    // Instances replaced while a tween may still write to them; oldest freed first.
    std::vector<std::unique_ptr<Material>> retired_;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
