#pragma once
// The one scene of an engine: owns every game object, runs the per-frame hooks
// and defers destruction to the end of the frame.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the engine that is ticking (or was made last).
    static Scene* Current();
    static void SetCurrent(Scene* s);

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: refs read none at once, OnDisable/OnDestroy and freeing happen at
    // the end of the frame. Destroying an object destroys its descendants.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Objects by path from the root ("Canvas/MainMenu/Play"), inactive included.
    GameObject* Find(std::string_view path) const;

    // First component of type T on an active object (creation order).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    int CountObjectsOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Frame phases, called by Engine::Tick in its order.
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Destroys everything (end of the run).
    void Clear();

    // Building many objects at once (template copies): lifecycle calls are held
    // until the outermost EndBuild, then Awake/OnEnable run for what is active.
    void BeginBuild();
    void EndBuild(GameObject* root);
    bool building() const { return buildDepth_ > 0; }

    // Called from GameObject / Component.
    void OnComponentAdded(Component* c);
    void SetActiveInternal(GameObject* go, bool active);
    void RefreshHierarchyActive(GameObject* go);
    void SetComponentEnabled(Component* c, bool enabled);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    int RootIndex(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);

    // Observer of activation changes (the event trace listens here).
    using ActiveListener = void (*)(void* user, GameObject* go, bool active);
    void SetActiveListener(ActiveListener fn, void* user) {
        activeListener_ = fn;
        activeUser_ = user;
    }

private:
    void Propagate(GameObject* go, bool parentActive);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AddHooks(Component* c);
    void RemoveHooks(Component* c);
    void MarkSubtreeDestroyed(GameObject* go);
    void RunList(HookList list, void (Component::*fn)());
    void Compact(HookList list);
    std::vector<Component*>& Hooks(HookList list) { return hookLists_[static_cast<size_t>(list)]; }

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> hookLists_[HOOK_LIST_COUNT];
    bool hookDirty_[HOOK_LIST_COUNT] = {};
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    int buildDepth_ = 0;
    bool flushing_ = false;
    ActiveListener activeListener_ = nullptr;
    void* activeUser_ = nullptr;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
int Scene::CountObjectsOfType(bool includeInactive) const {
    int n = 0;
    std::vector<T*> tmp;
    for (auto& o : objects_) {
        if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        tmp.clear();
        o->GetComponents<T>(tmp);
        n += static_cast<int>(tmp.size());
    }
    return n;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        o->GetComponents<T>(out);
    }
}

// Shorthands for the current scene.
inline void Destroy(GameObject* go) {
    if (go) go->scene().Destroy(go);
}
inline void Destroy(Component* c) {
    if (c) c->gameObject().scene().Destroy(c);
}

}  // namespace engine
