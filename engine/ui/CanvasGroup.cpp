#include "engine/ui/CanvasGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/ColorAccessors.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

// A group's colour is white with its alpha: fades and "Close" clips fade the whole panel.
ENGINE_REGISTER_COLOR(
    CanvasGroup, [](CanvasGroup& g) { return Color(1, 1, 1, g.alpha()); },
    [](CanvasGroup& g, const Color& c) { g.SetAlpha(c.a); });

ENGINE_REGISTER_COMPONENT(CanvasGroup, r) {
    r.Property("alpha", &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float a) {
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    if (!(a == a)) a = 1;
    if (a == alpha_) return;
    alpha_ = a;
    UI::MarkChanged();
}
void CanvasGroup::SetInteractable(bool on) {
    interactable_ = on;
    UI::MarkChanged();
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
    UI::MarkChanged();
}
void CanvasGroup::SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    UI::MarkChanged();
}
void CanvasGroup::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
void CanvasGroup::OnEnable() {
    RectTransform::Link<CanvasGroup>(this, true);
    UI::MarkChanged();
}
void CanvasGroup::OnDisable() {
    RectTransform::Link<CanvasGroup>(this, false);
    UI::MarkChanged();
}
void CanvasGroup::OnDestroy() {
    RectTransform::Link<CanvasGroup>(this, false);
    UI::MarkChanged();
}

}  // namespace engine
