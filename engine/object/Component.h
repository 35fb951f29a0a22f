#pragma once
// Base of every behaviour. Lifecycle (see docs/architecture.md):
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes enabled and active; OnDisable the reverse
//   Start      once, before its first Update
//   FixedUpdate / Update / LateUpdate   while enabled and active
//   OnDestroy  once, at the end of the frame in which it was destroyed
// The per-frame hooks cost nothing for components that do not override them.
#include <iterator>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
};

// The per-frame hooks a component may override; the scene keeps one list of
// components for each.
enum class HookList : uint8_t { UPDATE, LATE_UPDATE, FIXED_UPDATE };
inline constexpr HookList ALL_HOOK_LISTS[] = {HookList::UPDATE, HookList::LATE_UPDATE,
                                              HookList::FIXED_UPDATE};
inline constexpr size_t HOOK_LIST_COUNT = std::size(ALL_HOOK_LISTS);
// The bit of a list in a component's hook mask.
constexpr uint8_t HookBit(HookList list) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(list));
}

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Frame routines run on this component. See engine/routine/Routine.h.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Registered type name (set by AddComponent).
    const char* typeName() const { return typeName_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics events, called in the fixed step after the simulation.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const char* typeName_ = "Component";
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;                     // OnEnable ran and OnDisable has not yet
    int hookIndex_[HOOK_LIST_COUNT] = {-1, -1, -1};  // place in each list, -1: not in it
    std::vector<RoutineHandle> routines_;
};

// Which per-frame hooks T overrides: the declaring class of &T::Update is T (or
// one of its bases) unless nobody overrode it, in which case it is Component.
template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= HookBit(HookList::UPDATE);
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= HookBit(HookList::LATE_UPDATE);
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= HookBit(HookList::FIXED_UPDATE);
    return m;
}

}  // namespace engine
