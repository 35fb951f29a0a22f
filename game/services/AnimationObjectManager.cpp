#include "game/services/AnimationObjectManager.h"

#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace Anim {

namespace {

constexpr Vec3 ZERO{0, 0, 0};

Vec3 Swollen(const Vec3& s) {
    return s + s * AnimationObjectManager::SWELL;
}

// The direct children that are active in the hierarchy, in sibling order: the
// only ones a parent-wide animation visits. Copied, since callbacks may reorder.
std::vector<Transform*> ActiveChildren(Transform& node) {
    std::vector<Transform*> out;
    if (!node.gameObject().activeInHierarchy()) return out;
    for (Transform* child : node.children())
        if (child->gameObject().activeInHierarchy()) out.push_back(child);
    return out;
}

}  // namespace

void AnimationObjectManager::Shrinked(Transform& transform, float duration, bool onParent,
                                      Callback onComplete) {
    if (!onParent) {
        if (transform.localScale() == ZERO) return;
        ShrinkOne(transform, duration, false, std::move(onComplete));
        return;
    }
    bool first = true;
    for (Transform* child : ActiveChildren(transform)) {
        if (child->localScale() == ZERO) continue;
        ShrinkOne(*child, duration, true, first ? std::move(onComplete) : Callback{});
        first = false;
    }
}

void AnimationObjectManager::ShrinkOne(Transform& node, float duration, bool onParent, Callback onComplete) {
    Tween::Kill(node);
    Vec3 normal = node.localScale();
    Transform* n = &node;  // the tween dies with the node, so its callback never sees it gone
    Tween::Scale(node, Swollen(normal), duration * 0.5f)
        .OnComplete([n, normal, duration, onParent, done = std::move(onComplete)]() mutable {
            _Shrinked(*n, normal, duration, onParent, std::move(done));
        });
}

void AnimationObjectManager::_Shrinked(Transform& transform, const Vec3&, float duration, bool onParent,
                                       Callback onComplete) {
    Ref<GameObject> node = &transform.gameObject();
    Tween::Scale(transform, ZERO, duration).OnComplete([node, onParent, done = std::move(onComplete)] {
        if (done) done();
        // The callback may have destroyed or re-parented the node.
        GameObject* go = node.get();
        if (!go) return;
        Transform* parent = go->transform().parent();
        go->SetActive(false);
        if (onParent && parent) parent->gameObject().SetActive(false);
    });
}

void AnimationObjectManager::Growth(Transform& transform, const Vec3& targetSize, float duration,
                                    bool onParent, Callback onComplete) {
    transform.gameObject().SetActive(true);
    if (!onParent) {
        if (transform.localScale() == ZERO && targetSize == ZERO) return;
        GrowOne(transform, targetSize, duration, std::move(onComplete));
        return;
    }
    bool first = true;
    for (Transform* child : ActiveChildren(transform)) {
        Vec3 rest = child->localScale();
        child->gameObject().SetActive(true);
        GrowOne(*child, rest, duration, first ? std::move(onComplete) : Callback{});
        first = false;
    }
}

void AnimationObjectManager::GrowOne(Transform& node, const Vec3& targetSize, float duration,
                                     Callback onComplete) {
    node.SetLocalScale(ZERO);
    Tween::Kill(node);
    Transform* n = &node;
    Tween::Scale(node, Swollen(targetSize), duration)
        .OnComplete([n, targetSize, duration, done = std::move(onComplete)]() mutable {
            _Growth(*n, targetSize, duration, std::move(done));
        });
}

void AnimationObjectManager::_Growth(Transform& transform, const Vec3& targetSize, float duration,
                                     Callback onComplete) {
    Tween::Scale(transform, targetSize, duration).OnComplete([done = std::move(onComplete)] {
        if (done) done();
    });
}

}  // namespace Anim
