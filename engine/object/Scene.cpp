#include "engine/object/Scene.h"

#include <algorithm>

namespace engine {

namespace {
Scene* currentScene = nullptr;
}  // namespace

Scene::Scene() {
    if (!currentScene) currentScene = this;
}

Scene::~Scene() {
    Clear();
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() {
    return currentScene;
}
void Scene::SetCurrent(Scene* s) {
    currentScene = s;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(raw);
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->IsDestroyed() || r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// ---- lifecycle ----

void Scene::OnComponentAdded(Component* c) {
    if (building() || !c->gameObject_->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->IsDestroyed() && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    AddHooks(c);
    if (!c->started_) pendingStart_.push_back(c);
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    RemoveHooks(c);
    c->OnDisable();
}

void Scene::SetComponentEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled || c->IsDestroyed()) return;
    c->enabled_ = enabled;
    if (!c->gameObject_->activeInHierarchy() || building()) return;
    if (enabled) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Scene::Activate(GameObject* go) {
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!go->activeInHierarchy()) return;  // a hook switched it off again
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->IsDestroyed() && go->activeInHierarchy()) EnableComponent(c);
    }
}

void Scene::Deactivate(GameObject* go) {
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        DisableComponent(c);
        c->StopAllCoroutines();
    }
}

// Parent first: set the cached flag, run the hooks of the object, then recurse.
// The children are copied first so a hook that re-parents cannot break the walk.
void Scene::Propagate(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_ && !go->IsDestroyed();
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (!building()) {
        if (now)
            Activate(go);
        else
            Deactivate(go);
    }
    if (go->activeInHierarchy_ != now) return;  // changed again inside a hook
    std::vector<Transform*> kids = go->transform_.children_;
    for (Transform* k : kids)
        if (k->parent_ == &go->transform_) Propagate(&k->gameObject(), now);
}

void Scene::SetActiveInternal(GameObject* go, bool active) {
    RefreshHierarchyActive(go);
    // An object of a copy still being built is not changing state, it is being made.
    if (activeListener_ && !building()) activeListener_(activeUser_, go, active);
}

void Scene::RefreshHierarchyActive(GameObject* go) {
    Transform* p = go->transform_.parent_;
    Propagate(go, p ? p->gameObject().activeInHierarchy() : true);
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

void Scene::EndBuild(GameObject* root) {
    if (--buildDepth_ > 0 || !root || root->IsDestroyed()) return;
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        auto& kids = g->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* g : order)
        if (g->activeInHierarchy()) Activate(g);
}

// ---- hook lists ----

void Scene::AddHooks(Component* c) {
    for (HookList l : ALL_HOOK_LISTS) {
        int& index = c->hookIndex_[static_cast<size_t>(l)];
        if (!(c->hooks_ & HookBit(l)) || index >= 0) continue;
        index = static_cast<int>(Hooks(l).size());
        Hooks(l).push_back(c);
    }
}

void Scene::RemoveHooks(Component* c) {
    for (HookList l : ALL_HOOK_LISTS) {
        int& index = c->hookIndex_[static_cast<size_t>(l)];
        if (index < 0) continue;
        Hooks(l)[static_cast<size_t>(index)] = nullptr;
        index = -1;
        hookDirty_[static_cast<size_t>(l)] = true;
    }
}

void Scene::RunList(HookList l, void (Component::*fn)()) {
    auto& list = Hooks(l);
    size_t n = list.size();  // components enabled during the walk start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_) (c->*fn)();  // nothing runs before its Start
    }
    if (hookDirty_[static_cast<size_t>(l)]) Compact(l);
}

void Scene::Compact(HookList l) {
    auto& list = Hooks(l);
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->hookIndex_[static_cast<size_t>(l)] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    hookDirty_[static_cast<size_t>(l)] = false;
}

void Scene::RunFixedUpdate() {
    RunList(HookList::FIXED_UPDATE, &Component::FixedUpdate);
}
void Scene::RunUpdate() {
    RunList(HookList::UPDATE, &Component::Update);
}
void Scene::RunLateUpdate() {
    RunList(HookList::LATE_UPDATE, &Component::LateUpdate);
}

void Scene::RunStart() {
    if (pendingStart_.empty()) return;
    // Start may enable more components; those start in this same phase.
    while (!pendingStart_.empty()) {
        startScratch_.swap(pendingStart_);
        for (Component* c : startScratch_) {
            if (c->started_ || c->IsDestroyed() || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
        startScratch_.clear();
    }
}

// ---- destruction ----

void Scene::MarkSubtreeDestroyed(GameObject* go) {
    for (auto& c : go->components_) {
        if (c->IsDestroyed()) continue;
        RemoveHooks(c.get());
        c->StopAllCoroutines();
        c->MarkDestroyed();
    }
    go->MarkDestroyed();
    for (Transform* k : go->transform_.children_) MarkSubtreeDestroyed(&k->gameObject());
}

void Scene::Destroy(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    MarkSubtreeDestroyed(go);
    destroyedObjects_.push_back(go);
}

void Scene::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    RemoveHooks(c);
    c->StopAllCoroutines();
    c->MarkDestroyed();
    destroyedComponents_.push_back(c);
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* k : go->transform().children()) CollectSubtree(&k->gameObject(), out);
}

void Scene::FlushDestroyed() {
    if (flushing_) return;
    flushing_ = true;
    bool any = false;
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
        any = true;
        std::vector<Component*> comps;
        comps.swap(destroyedComponents_);
        for (Component* c : comps) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            GameObject* owner = c->gameObject_;
            if (!owner->IsDestroyed()) {
                auto& v = owner->components_;
                v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
            }
        }
        std::vector<GameObject*> roots;
        roots.swap(destroyedObjects_);
        std::vector<GameObject*> all;
        for (GameObject* r : roots) CollectSubtree(r, all);
        for (GameObject* g : all) {
            for (auto& c : g->components_) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
        for (GameObject* g : all)
            for (auto& c : g->components_)
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                }
        for (GameObject* r : roots) {
            if (r->transform_.parent_) {
                r->transform_.Detach();
            } else {
                RemoveRoot(r);
            }
            // Children of a destroyed root go with it; cut them loose so nothing points back.
        }
    }
    if (any) {
        objects_.erase(
            std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->IsDestroyed(); }),
            objects_.end());
    }
    flushing_ = false;
}

void Scene::Clear() {
    std::vector<GameObject*> r = roots_;
    for (GameObject* g : r) Destroy(g);
    FlushDestroyed();
}

// ---- roots ----

void Scene::AddRoot(GameObject* go) {
    roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
}

int Scene::RootIndex(const GameObject* go) const {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Scene::SetRootIndex(GameObject* go, int index) {
    RemoveRoot(go);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
}

}  // namespace engine
