#include "engine/ui/SafeArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SafeArea, r) {}

void SafeArea::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
void SafeArea::OnEnable() {
    RectTransform::Link<SafeArea>(this, true);
    UI::MarkChanged();
}
void SafeArea::OnDisable() {
    RectTransform::Link<SafeArea>(this, false);
    UI::MarkChanged();
}
void SafeArea::OnDestroy() {
    RectTransform::Link<SafeArea>(this, false);
    UI::MarkChanged();
}

}  // namespace engine
