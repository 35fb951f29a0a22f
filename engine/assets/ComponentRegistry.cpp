/*
 * Keeps the process-wide table of component types, reachable by registered name or by C++ type.
 * Both maps lead to the same entry, which the name map owns.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

namespace engine {

namespace {
struct Types {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};
Types& T() {
    // Built on first call, so registrations made during static initialisation never meet an
    // unconstructed map.
    static Types t;
    return t;
}
}  // namespace

ComponentType& ComponentRegistry::Add(const char* name, std::type_index type) {
    auto& t = T();
    auto& slot = t.byName[name];
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = type;
    // The caller reflects the fields again after this, so a repeated registration would otherwise
    // list each one twice.
    slot->fields.clear();
    t.byType[type] = slot.get();
    return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, _] : T().byName) out.push_back(n);
    return out;
}

}  // namespace engine
