#include "engine/ui/Toggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle, r) {
    RegisterSelectableFields(r);
    r.Property("isOn", &Toggle::SetIsOnWithoutNotify).Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (Trace::Enabled()) Trace::Emit("click", {{"path", gameObject().Path()}, {"value", !isOn_}});
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetAlpha(isOn_ ? 1.f : 0.f);
}

}  // namespace engine
