#pragma once
// An on/off switch. A click flips it (a `click` event of the trace, {"path", "value"}); onValueChanged runs
// only when the value really changes (setting the value it already has notifies nothing), and
// SetIsOnWithoutNotify changes it silently.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    // Shown (alpha 1) while on and hidden (alpha 0) while off, when set.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
