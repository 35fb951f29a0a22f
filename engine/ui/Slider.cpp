#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

template <>
struct engine::EnumNames<engine::SliderDirection> {
    static constexpr const char* names[] = {"LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "BOTTOM_TO_TOP",
                                            "TOP_TO_BOTTOM"};
};

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider, r) {
    RegisterSelectableFields(r);
    r.Property("minValue", &Slider::SetTemplateMin)
        .Property("maxValue", &Slider::SetTemplateMax)
        .Property("value", &Slider::SetTemplateValue)
        .Property("wholeNumbers", &Slider::SetWholeNumbers)
        .Property("direction", &Slider::SetDirection)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

float Slider::Clamp(float v) const {
    if (!std::isfinite(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}
void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::Awake() {
    Selectable::Awake();
    if (!std::isfinite(min_)) min_ = 0;
    if (!std::isfinite(max_)) max_ = 1;
    value_ = Clamp(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical =
        direction_ == SliderDirection::BOTTOM_TO_TOP || direction_ == SliderDirection::TOP_TO_BOTTOM;
    bool reversed =
        direction_ == SliderDirection::RIGHT_TO_LEFT || direction_ == SliderDirection::TOP_TO_BOTTOM;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (reversed)
            mn[axis] = 1 - t;
        else
            mx[axis] = t;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reversed ? 1 - t : t;
        h->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !e.canvas) return;
    Vec3 world = e.canvas->transform().TransformPoint(Vec3(e.position, 0));
    Vec3 local = transform().InverseTransformPoint(world);
    const UIRect& r = rt->rect();
    bool vertical =
        direction_ == SliderDirection::BOTTOM_TO_TOP || direction_ == SliderDirection::TOP_TO_BOTTOM;
    bool reversed =
        direction_ == SliderDirection::RIGHT_TO_LEFT || direction_ == SliderDirection::TOP_TO_BOTTOM;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    float t = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable() && isPressed()) SetFromPointer(e);
}

}  // namespace engine
