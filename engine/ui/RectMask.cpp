#include "engine/ui/RectMask.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask, r) {}

void RectMask::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
void RectMask::OnEnable() {
    RectTransform::Link<RectMask>(this, true);
    UI::MarkChanged();
}
void RectMask::OnDisable() {
    RectTransform::Link<RectMask>(this, false);
    UI::MarkChanged();
}
void RectMask::OnDestroy() {
    RectTransform::Link<RectMask>(this, false);
    UI::MarkChanged();
}

}  // namespace engine
