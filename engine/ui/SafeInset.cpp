#include "engine/ui/SafeInset.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SafeInset, r) {}

void SafeInset::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
void SafeInset::OnEnable() {
    RectTransform::Link<SafeInset>(this, true);
    UI::MarkChanged();
}
void SafeInset::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->safeInset() == this) rt->SetSafeOffset({0, 0});
    RectTransform::Link<SafeInset>(this, false);
    UI::MarkChanged();
}
void SafeInset::OnDestroy() {
    RectTransform::Link<SafeInset>(this, false);
    UI::MarkChanged();
}

}  // namespace engine
