#pragma once
// A named node of the scene: a transform, components, and an active flag.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the current scene, active, at the root or under `parent`
    // (keeping a local identity pose).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool hideInHierarchy = false;    // the delayed-call runner is hidden
    bool dontDestroyOnLoad = false;  // survives scene changes
    bool traced = false;             // activation changes go to the event trace

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // First match on this object or its descendants (depth first, sibling order);
    // inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds an already constructed component (used by the template loader's factories).
    Component* AddComponentRaw(std::unique_ptr<Component> c, const char* typeName, uint8_t hooks);
    // Full path from the root, names joined with '/'.
    std::string Path() const;

private:
    friend class Scene;
    friend class Transform;
    explicit GameObject(Scene* scene, std::string name);
    void OnParentChanged();

    Scene* scene_;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

namespace detail {
const char* DemangledName(const std::type_info& info);
}
// A component's type name: T::TYPE_NAME when it declares one, else its C++ name
// without namespaces.
template <class T>
const char* ComponentNameOf() {
    if constexpr (requires { T::TYPE_NAME; })
        return T::TYPE_NAME;
    else
        return detail::DemangledName(typeid(T));
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AddComponentRaw(std::move(c), ComponentNameOf<T>(), HookMaskOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return;
    GetComponents<T>(out);
    for (Transform* c : transform_.children())
        c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
