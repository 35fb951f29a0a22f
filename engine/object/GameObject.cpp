#include "engine/object/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/object/Scene.h"

namespace engine {

namespace detail {
const char* DemangledName(const std::type_info& info) {
    static std::map<const std::type_info*, std::string> cache;
    auto it = cache.find(&info);
    if (it != cache.end()) return it->second.c_str();
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : info.name();
    std::free(d);
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return cache.emplace(&info, name).first->second.c_str();
}
}  // namespace detail

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Scene::Current()->CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    scene_->SetActiveInternal(this, active);
}

void GameObject::OnParentChanged() {
    scene_->RefreshHierarchyActive(this);
}

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c, const char* typeName, uint8_t hooks) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeName_ = typeName;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(raw);
    return raw;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace engine
