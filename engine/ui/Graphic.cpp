#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    SetVerticesDirty();
}

void Graphic::SetMaskable(bool on) {
    if (on == maskable_) return;
    maskable_ = on;
    UI::MarkChanged();
}

void Graphic::SetTint(const Color& c) {
    if (c == tint_) return;
    tint_ = c;
    UI::MarkChanged();
}

void Graphic::SetVerticesDirty() {
    dirty_ = true;
    UI::MarkChanged();
}

RectTransform* Graphic::rectTransform() const {
    if (!rect_ || rect_->IsDestroyed()) rect_ = GetComponent<RectTransform>();
    return rect_;
}

void Graphic::Awake() {
    // Every graphic needs a rect; one made in code may not have been given one.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    RectTransform::Link<Graphic>(this, true);
    SetVerticesDirty();
}
void Graphic::OnDisable() {
    RectTransform::Link<Graphic>(this, false);
    UI::MarkChanged();
}
void Graphic::OnDestroy() {
    RectTransform::Link<Graphic>(this, false);
    UI::MarkChanged();
}

void Graphic::Rebuild(const UIRect& rect, Canvas* canvas) {
    canvas_ = canvas;
    if (!dirty_ && rect == builtRect_ && !IsStale()) return;
    dirty_ = false;
    builtRect_ = rect;
    mesh_.Clear();
    OnPopulateMesh(mesh_, rect);
}

void Graphic::OnPopulateMesh(VertexHelper& vh, const UIRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    vh.AddRect(rect.min(), rect.max(), {0, 0}, {1, 1}, color_);
}

void Graphic::WarnOnce(const std::string& text) {
    if (warned_) return;
    warned_ = true;
    Log::Warning(text + " (" + gameObject().Path() + ")");
}

}  // namespace engine
