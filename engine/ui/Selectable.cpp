#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateLook();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable()) return false;
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    UpdateLook();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (!pressed_ || e.pointerId != pressPointer_) return;
    pressed_ = false;
    UpdateLook();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateLook();
}

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

}  // namespace engine
