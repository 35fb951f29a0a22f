#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, r) {
    RegisterSelectableFields(r);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (Trace::Enabled()) Trace::Emit("click", {{"path", gameObject().Path()}});
    onClick.Invoke();
}

}  // namespace engine
