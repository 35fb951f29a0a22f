#pragma once
// What a tween works on, for killing by target and for dying with it.
// `id` names the target (Tween::Kill(id) finds every tween of it); `life` is the
// object whose destruction ends the tween silently (none: the tween never checks).
//
// A game object and its transform are one target: tweens started on either are
// killed through either.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

struct TweenTarget {
    const void* id = nullptr;
    ObjectHandle life{};

    TweenTarget() = default;
    TweenTarget(Transform& t) : id(&t), life(t.gameObject().handle()) {}
    TweenTarget(GameObject& go) : TweenTarget(go.transform()) {}
    TweenTarget(Component& c) : id(&c), life(c.handle()) {}
    TweenTarget(Transform* t) : TweenTarget(t ? TweenTarget(*t) : TweenTarget()) {}
    TweenTarget(GameObject* go) : TweenTarget(go ? TweenTarget(*go) : TweenTarget()) {}
    TweenTarget(Component* c) : TweenTarget(c ? TweenTarget(*c) : TweenTarget()) {}
    // Something that is not an Object (a material instance, a plain struct), kept
    // alive by `owner` (the renderer holding the material, say) or by the caller.
    TweenTarget(const void* target, const Object* owner)
        : id(target), life(owner ? owner->handle() : ObjectHandle{}) {}

    bool operator==(const TweenTarget& o) const { return id == o.id; }
};

}  // namespace engine
