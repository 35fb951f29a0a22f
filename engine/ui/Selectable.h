#pragma once
// Base of the controls: the interactable flag, the pressed and disabled looks
// (a tint on the target graphic, so colour fades keep working), and the press
// state. A control that is not interactable still takes the press (it blocks
// what lies beneath), but does nothing with it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    // The graphic that shows the control's state; the graphic on the same object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable here and not switched off by a canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateLook();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    int64_t pressPointer_ = 0;
};

// Registers the fields every control shares on a subclass.
template <class C>
void RegisterSelectableFields(TypeRegistrar<C>& r) {
    r.template Property<bool>("interactable", static_cast<void (C::*)(bool)>(&Selectable::SetInteractable));
    r.Field("targetGraphic", static_cast<Ref<Graphic> C::*>(&Selectable::targetGraphic));
    r.Field("normalColor", static_cast<Color C::*>(&Selectable::normalColor));
    r.Field("pressedColor", static_cast<Color C::*>(&Selectable::pressedColor));
    r.Field("disabledColor", static_cast<Color C::*>(&Selectable::disabledColor));
}

}  // namespace engine
