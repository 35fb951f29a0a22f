/*
 * Keeps two parallel lists, the shared materials and this renderer's own copies, where an empty
 * copy slot means the shared one is drawn. Asking for a writable material clones it into its slot
 * on first use. Replacing a shared material empties the slot and parks the copy, so pointers
 * handed out earlier stay valid for some replacements more. The mesh comes from the MeshFilter on
 * the same object, which is remembered once found.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderList.h"
#include "engine/tween/ColorAccessors.h"

namespace engine {

namespace {
// A replaced instance stays alive this many replacements longer: a fade started
// on it (0.2 s) is long over by then.
constexpr size_t RETIRED_KEPT = 8;
}  // namespace

// A renderer's colour is its own material instance's (made on the first write),
// so a fade or an animation clip changes this renderer only.
ENGINE_REGISTER_COLOR(
    MeshRenderer,
    [](MeshRenderer& r) {
        // Reads through drawnMaterial, so asking for the colour makes no instance.
        Material* m = r.drawnMaterial(0);
        return m ? m->GetColor() : Color::White();
    },
    [](MeshRenderer& r, const Color& c) { r.material()->SetColor(c); });

ENGINE_REGISTER_COMPONENT(MeshRenderer, r) {
    // Materials go through the setters, not plain fields, to keep instances_ in step with
    // materials_.
    r.Property("materials", &MeshRenderer::SetSharedMaterials);
    r.Property("material", &MeshRenderer::SetSharedMaterial);
    r.Field("visible", &MeshRenderer::visible);
    r.Field("sortingOrder", &MeshRenderer::sortingOrder);
}

// Defined here, where Material is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(Material* m) {
    if (materials_.empty()) {
        materials_.push_back(m);
        instances_.emplace_back();
        return;
    }
    materials_[0] = m;
    // The move leaves the slot null, so drawnMaterial falls back to the new shared material.
    Retire(std::move(instances_[0]));
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& list) {
    for (auto& inst : instances_) Retire(std::move(inst));
    materials_ = list;
    instances_.clear();
    instances_.resize(materials_.size());
}

Material* MeshRenderer::material(int index) {
    if (index < 0) index = 0;
    auto i = static_cast<size_t>(index);
    if (i >= materials_.size()) {
        // Both lists grow together; slots skipped on the way stay null in each.
        materials_.resize(i + 1, nullptr);
        instances_.resize(i + 1);
    }
    if (!instances_[i]) {
        Material* source = materials_[i] ? materials_[i] : Material::Placeholder();
        instances_[i] = source->Clone();
        instances_[i]->name = source->name + " (Instance)";
    }
    return instances_[i].get();
}

Material* MeshRenderer::drawnMaterial(int index) const {
    if (materials_.empty()) return nullptr;
    // Clamped to the list, so the last material repeats: with 2 materials, index 5 gives 1 and
    // index -1 gives 0.
    auto i = std::min(static_cast<size_t>(std::max(index, 0)), materials_.size() - 1);
    return instances_[i] ? instances_[i].get() : materials_[i];
}

void MeshRenderer::Retire(std::unique_ptr<Material> instance) {
    if (!instance) return;
    // Drops the oldest first, so the list never holds more than RETIRED_KEPT.
    if (retired_.size() >= RETIRED_KEPT) retired_.erase(retired_.begin());
    retired_.push_back(std::move(instance));
}

const Mesh* MeshRenderer::occluder() const {
    // mesh() is called first because it also fills filter_, which is read right after.
    return mesh() && filter_ ? filter_->occluder : nullptr;
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter_.get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f ? f->mesh : nullptr;
}

}  // namespace engine
