#pragma once
// A value between minValue and maxValue, always clamped into that range, shown
// by a fill rect stretched from the start to the value (and a handle placed at
// it). Dragging an interactable slider sets the value; onValueChanged runs when
// the value changes.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 over the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;

    // Template data: stored as given, clamped once the slider wakes (the order of
    // fields in a template must not matter).
    void SetTemplateValue(float v) { value_ = v; }
    void SetTemplateMin(float v) { min_ = v; }
    void SetTemplateMax(float v) { max_ = v; }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LEFT_TO_RIGHT;
};

}  // namespace engine
