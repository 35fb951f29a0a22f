#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, r) {
    RegisterSelectableFields(r);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
