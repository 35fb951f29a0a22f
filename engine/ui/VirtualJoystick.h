#pragma once
// The on-screen joystick of the play area. Its rect is the area (stretch it over
// the HUD, beneath the pause button): a finger that goes down there makes the
// joystick appear under it, and the knob follows that finger within `radius`.
// The joystick belongs to that one finger, by id, until it lifts: a second finger
// neither takes it over nor stops it.
//
// It publishes the raw axes "Horizontal" and "Vertical" (-1..1, x right, y up) to
// the input module as the virtual source "Joystick", where they add to the keys
// and gamepad sticks; released, it contributes exactly 0.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Sprite.h"

namespace engine {

class VirtualJoystick : public Graphic, public PointerHandler {
public:
    static constexpr const char* SOURCE = "Joystick";

    float radius = 150;  // canvas units the knob may travel
    float baseSize = 300, knobSize = 140;
    // Drawn faintly: the opacity while held, and while idle (0 hides it until touched).
    float activeAlpha = 0.55f, idleAlpha = 0;
    std::string horizontalAxis = "Horizontal", verticalAxis = "Vertical";
    // Sprites; unset: "Sprites/UI#joystick_base" and "Sprites/UI#joystick_knob".
    Sprite* baseSprite = nullptr;
    Sprite* knobSprite = nullptr;

    // -1..1 on each axis; (0, 0) while no finger holds it.
    Vec2 value() const { return value_; }
    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    void OnDestroy() override;

    const Image* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh, const UIRect& rect) override;

private:
    Vec2 Local(const PointerEventData& e) const;
    void Publish();
    void Release();
    const Sprite* Base() const;
    const Sprite* Knob() const;

    bool held_ = false;
    int64_t pointer_ = 0;
    Vec2 origin_{0, 0};  // where the finger went down, in the rect's space
    Vec2 knob_{0, 0};    // knob offset from the origin
    Vec2 value_{0, 0};
};

}  // namespace engine
