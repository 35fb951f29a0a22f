#pragma once
// Base of everything the canvas draws. A graphic fills its vertex buffer in
// OnPopulateMesh, in its rect's local space; the canvas calls that only when the
// graphic was marked dirty or its rect changed size, so an unchanged graphic
// costs nothing. Subclasses (image, text, a particle renderer) call
// SetVerticesDirty() when something they draw changed.
#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Image;
class Canvas;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    // Alpha alone, for fades.
    float alpha() const { return color_.a; }
    void SetAlpha(float a);

    // A raycast target takes pointer presses (and so blocks what lies beneath), drawn or not.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A maskable graphic is clipped by the rect masks above it.
    bool maskable() const { return maskable_; }
    void SetMaskable(bool on);

    // A multiplier on top of the colour, owned by the controls (pressed and disabled
    // looks), so a fade of the colour and a pressed look do not fight.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c);

    // Texture sampled by geometry not in a section of its own; nullptr draws solid colour.
    virtual const Image* mainTexture() const { return nullptr; }
    virtual bool distanceField() const { return false; }

    void SetVerticesDirty();
    // True when the geometry must be refilled for a reason no setter saw (a text whose
    // glyph atlas was rebuilt).
    virtual bool IsStale() const { return false; }
    void SetAllDirty() { SetVerticesDirty(); }
    bool verticesDirty() const { return dirty_; }

    RectTransform* rectTransform() const;
    // The canvas this graphic was last drawn on (nullptr before its first layout).
    Canvas* canvas() const { return canvas_.get(); }

    // Called by the canvas during a rebuild: refills the buffer if needed.
    void Rebuild(const UIRect& rect, Canvas* canvas);
    const VertexHelper& mesh() const { return mesh_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Default: one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh, const UIRect& rect);
    // Warns once per graphic (bad input that would otherwise repeat every rebuild).
    void WarnOnce(const std::string& text);

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    bool dirty_ = true;
    bool warned_ = false;
    UIRect builtRect_{0, 0, -1, -1};
    Ref<Canvas> canvas_;
    mutable RectTransform* rect_ = nullptr;
    VertexHelper mesh_;
};

// Registers the fields every graphic shares (color, raycastTarget, maskable) on a subclass.
template <class C>
void RegisterGraphicFields(TypeRegistrar<C>& r) {
    r.template Property<const Color&>("color", static_cast<void (C::*)(const Color&)>(&Graphic::SetColor));
    r.template Property<bool>("raycastTarget", static_cast<void (C::*)(bool)>(&Graphic::SetRaycastTarget));
    r.template Property<bool>("maskable", static_cast<void (C::*)(bool)>(&Graphic::SetMaskable));
}

}  // namespace engine
