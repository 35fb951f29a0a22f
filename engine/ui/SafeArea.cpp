#include "engine/ui/SafeArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SafeArea, r) {}

void SafeArea::OnEnable() {
    UI::MarkChanged();
}
void SafeArea::OnDisable() {
    UI::MarkChanged();
}

}  // namespace engine
