#include "engine/ui/VirtualJoystick.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/tween/ColorAccessors.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Fades and animation clips reach the colour through the tween engine's accessor table.
ENGINE_REGISTER_COLOR(
    VirtualJoystick, [](VirtualJoystick& g) { return g.color(); },
    [](VirtualJoystick& g, const Color& c) { g.SetColor(c); });

ENGINE_REGISTER_COMPONENT(VirtualJoystick, r) {
    RegisterGraphicFields(r);
    r.Field("radius", &VirtualJoystick::radius)
        .Field("baseSize", &VirtualJoystick::baseSize)
        .Field("knobSize", &VirtualJoystick::knobSize)
        .Field("activeAlpha", &VirtualJoystick::activeAlpha)
        .Field("idleAlpha", &VirtualJoystick::idleAlpha)
        .Field("horizontalAxis", &VirtualJoystick::horizontalAxis)
        .Field("verticalAxis", &VirtualJoystick::verticalAxis)
        .Field("baseSprite", &VirtualJoystick::baseSprite)
        .Field("knobSprite", &VirtualJoystick::knobSprite);
}

const Sprite* VirtualJoystick::Base() const {
    return baseSprite ? baseSprite : Sprite::Load("Sprites/UI#joystick_base");
}
const Sprite* VirtualJoystick::Knob() const {
    return knobSprite ? knobSprite : Sprite::Load("Sprites/UI#joystick_knob");
}

const Image* VirtualJoystick::mainTexture() const {
    return Base()->texture;
}

Vec2 VirtualJoystick::Local(const PointerEventData& e) const {
    Vec3 world = e.canvas ? e.canvas->transform().TransformPoint(Vec3(e.position, 0)) : Vec3(e.position, 0);
    Vec3 local = transform().InverseTransformPoint(world);
    return {local.x, local.y};
}

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
    if (held_) return;  // another finger has it
    held_ = true;
    pointer_ = e.pointerId;
    origin_ = Local(e);
    knob_ = {0, 0};
    value_ = {0, 0};
    Publish();
    SetVerticesDirty();
}

void VirtualJoystick::OnDrag(const PointerEventData& e) {
    if (!held_ || e.pointerId != pointer_) return;
    Vec2 offset = Local(e) - origin_;
    float len = glm::length(offset);
    float r = radius > 0 ? radius : 1;
    if (len > r) offset *= r / len;
    knob_ = offset;
    value_ = glm::clamp(offset / r, Vec2(-1), Vec2(1));
    Publish();
    SetVerticesDirty();
}

void VirtualJoystick::OnPointerUp(const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Release();
}

void VirtualJoystick::OnDisable() {
    Release();
    Graphic::OnDisable();
}

void VirtualJoystick::OnDestroy() {
    Release();
    Graphic::OnDestroy();
}

void VirtualJoystick::Release() {
    bool was = held_;
    held_ = false;
    value_ = {0, 0};
    knob_ = {0, 0};
    Input::ClearVirtualAxis(horizontalAxis, SOURCE);
    Input::ClearVirtualAxis(verticalAxis, SOURCE);
    if (was) SetVerticesDirty();
}

void VirtualJoystick::Publish() {
    Input::SetVirtualAxis(horizontalAxis, SOURCE, value_.x);
    Input::SetVirtualAxis(verticalAxis, SOURCE, value_.y);
}

void VirtualJoystick::OnPopulateMesh(VertexHelper& vh, const UIRect& rect) {
    float a = (held_ ? activeAlpha : idleAlpha) * color().a;
    if (a <= 0) return;
    // Idle, it rests in the lower part of its area, where a thumb would go.
    Vec2 centre = held_ ? origin_ : Vec2(rect.center().x, rect.y + rect.height * 0.25f);
    Color c{color().r, color().g, color().b, a};
    auto quad = [&](const Sprite* s, Vec2 at, float size) {
        Vec4 uv = s->uv();
        vh.SetTexture(s->texture);
        vh.AddRect(at - Vec2(size * 0.5f), at + Vec2(size * 0.5f), {uv.x, uv.y}, {uv.z, uv.w}, c);
    };
    quad(Base(), centre, baseSize);
    quad(Knob(), centre + knob_, knobSize);
}

}  // namespace engine
