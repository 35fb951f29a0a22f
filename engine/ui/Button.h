#pragma once
// A button: onClick runs when a press and its release both land on it while it
// is interactable (a `click` event of the trace, {"path"}). Listeners are added in code:
//   play->onClick.AddListener([this] { Play(); });
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
