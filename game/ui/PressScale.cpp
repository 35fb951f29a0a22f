#include "game/ui/PressScale.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/Selectable.h"

ENGINE_REGISTER_COMPONENT(PressScale, r) {
    r.Field("pressedScale", &PressScale::pressedScale).Field("speed", &PressScale::speed);
}

void PressScale::Awake() {
    control = GetComponent<engine::Selectable>();
    restScale = transform().localScale().x;
}

void PressScale::OnDisable() {
    // A control hidden while held comes back at rest.
    current_ = 1;
    transform().SetLocalScale(engine::Vec3(restScale));
}

void PressScale::Update() {
    const engine::Selectable* c = control.get();
    float target = c && c->isPressed() && c->IsInteractable() ? pressedScale : 1.f;
    if (current_ == target) return;  // at rest: no layout work
    float k = 1 - std::exp(-speed * engine::Time::unscaledDeltaTime());
    current_ += (target - current_) * k;
    if (std::fabs(current_ - target) < 0.002f) current_ = target;
    transform().SetLocalScale(engine::Vec3(restScale * current_));
}
