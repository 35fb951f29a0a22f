/*
 * Keeps one process-wide list of colour getters and setters, keyed by runtime type. Add fills it
 * and turns away a second entry for a type; Find scans it, and FirstColored runs Find on each live
 * component.
 */
#include "engine/tween/ColorAccessors.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// A deque, so accessors handed out stay put when later types register.
std::deque<ColorAccessor>& table() {
    // Built on the first call, so registrations from static initialisers work in whatever order
    // they run.
    static std::deque<ColorAccessor> t;
    return t;
}
}  // namespace

bool ColorAccessors::Add(ColorAccessor accessor) {
    for (auto& a : table()) {
        if (a.type == accessor.type) {
            Log::Warning(std::string("colour accessor for ") + accessor.typeName + " registered twice");
            return false;
        }
    }
    table().push_back(std::move(accessor));
    return true;
}

const ColorAccessor* ColorAccessors::Find(const Component& c) {
    // The match is exact: a class derived from a registered type needs its own entry.
    std::type_index type(typeid(c));
    for (auto& a : table())
        if (a.type == type) return &a;
    return nullptr;
}

Component* ColorAccessors::FirstColored(GameObject& go, std::string_view typeName) {
    for (auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        const ColorAccessor* a = Find(*c);
        if (a && (typeName.empty() || typeName == a->typeName)) return c.get();
    }
    return nullptr;
}

}  // namespace engine
