#include "engine/ui/RectMask.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask, r) {}

void RectMask::OnEnable() {
    UI::MarkChanged();
}
void RectMask::OnDisable() {
    UI::MarkChanged();
}

}  // namespace engine
