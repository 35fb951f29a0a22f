#include "engine/tween/TweenApply.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {
Vec3 EndOf(const Hot& h, const Vec3& from) {
    return h.relative ? from + h.to : h.to;
}
float Mix(float a, float b, float e) {
    return a + (b - a) * e;
}
// World position without building the world matrix for objects at the root
// (most moving things), where world and local are the same.
Vec3 WorldPosition(const Transform& t) {
    return t.parent() ? t.position() : t.localPosition();
}
void SetWorldPosition(Transform& t, const Vec3& p) {
    if (t.parent())
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}
}  // namespace

void Begin(Hot& h, Cold& c) {
    Transform* t = h.transform;
    h.lastE = 0;
    switch (h.kind) {
        case Kind::MOVE:
            h.from = t->position();
            h.end = EndOf(h, h.from);
            break;
        case Kind::LOCAL_MOVE:
            h.from = t->localPosition();
            h.end = EndOf(h, h.from);
            break;
        case Kind::MOVE_Y:
            h.from.y = t->position().y;
            h.end.y = h.relative ? h.from.y + h.to.y : h.to.y;
            break;
        case Kind::BLEND_MOVE:
        case Kind::BLEND_LOCAL_MOVE:
        case Kind::BLEND_LOCAL_ROTATE_BY:
            break;
        case Kind::LOOK_AT: {
            h.qFrom = t->rotation();
            Vec3 dir = h.to - t->position();
            h.qEnd = glm::length(dir) < 1e-6f ? h.qFrom : math::LookRotation(dir, h.up);
            break;
        }
        case Kind::ROTATE:
            h.qFrom = t->rotation();
            h.qEnd = h.relative ? h.qFrom * h.qTo : h.qTo;
            break;
        case Kind::LOCAL_ROTATE:
            h.qFrom = t->localRotation();
            h.qEnd = h.relative ? h.qFrom * h.qTo : h.qTo;
            break;
        case Kind::SCALE:
            h.from = t->localScale();
            h.end = EndOf(h, h.from);
            break;
        case Kind::PUNCH_SCALE:
            h.from = t->localScale();
            break;
        case Kind::FLOAT: {
            auto& a = std::get<FloatAccess>(c.access);
            h.from.x = a.get();
            h.end.x = h.relative ? h.from.x + h.to.x : h.to.x;
            break;
        }
        case Kind::VEC2: {
            auto& a = std::get<Vec2Access>(c.access);
            Vec2 v = a.get();
            h.from = {v.x, v.y, 0};
            h.end = EndOf(h, h.from);
            break;
        }
        case Kind::ALPHA: {
            auto& a = std::get<ColorAccess>(c.access);
            h.from.x = a.get().a;
            h.end.x = h.relative ? h.from.x + h.to.x : h.to.x;
            break;
        }
    }
}

void Apply(Hot& h, Cold& c, float e) {
    Transform* t = h.transform;
    switch (h.kind) {
        case Kind::MOVE:
            SetWorldPosition(*t, glm::mix(h.from, h.end, e));
            break;
        case Kind::LOCAL_MOVE:
            t->SetLocalPosition(glm::mix(h.from, h.end, e));
            break;
        case Kind::MOVE_Y: {
            Vec3 p = WorldPosition(*t);
            p.y = Mix(h.from.y, h.end.y, e);
            SetWorldPosition(*t, p);
            break;
        }
        case Kind::BLEND_MOVE:
            SetWorldPosition(*t, WorldPosition(*t) + h.to * (e - h.lastE));
            break;
        case Kind::BLEND_LOCAL_MOVE:
            t->SetLocalPosition(t->localPosition() + h.to * (e - h.lastE));
            break;
        case Kind::LOOK_AT:
        case Kind::ROTATE:
            t->SetRotation(math::Slerp(h.qFrom, h.qEnd, e));
            break;
        case Kind::LOCAL_ROTATE:
            t->SetLocalRotation(math::Slerp(h.qFrom, h.qEnd, e));
            break;
        case Kind::BLEND_LOCAL_ROTATE_BY:
            if (h.angle != 0 && e != h.lastE)
                t->SetLocalRotation(t->localRotation() * math::AngleAxis(h.angle * (e - h.lastE), h.up));
            break;
        case Kind::SCALE:
            t->SetLocalScale(glm::mix(h.from, h.end, e));
            break;
        case Kind::PUNCH_SCALE: {
            // A sine of `swings` half waves under a straight decay: out, back past the
            // start (as far as elasticity allows), and settled exactly at the end.
            float swing = std::sin(math::PI * static_cast<float>(h.swings) * e);
            if (swing < 0) swing *= h.elasticity;
            t->SetLocalScale(h.from + h.to * (swing * (1 - e)));
            break;
        }
        case Kind::FLOAT:
            std::get<FloatAccess>(c.access).set(Mix(h.from.x, h.end.x, e));
            break;
        case Kind::VEC2: {
            Vec3 v = glm::mix(h.from, h.end, e);
            std::get<Vec2Access>(c.access).set(Vec2(v.x, v.y));
            break;
        }
        case Kind::ALPHA: {
            auto& a = std::get<ColorAccess>(c.access);
            Color col = a.get();
            col.a = std::clamp(Mix(h.from.x, h.end.x, e), 0.f, 1.f);
            a.set(col);
            break;
        }
    }
}

}  // namespace engine::tween
