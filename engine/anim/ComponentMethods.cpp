#include "engine/anim/ComponentMethods.h"

#include <deque>

namespace engine {

namespace {
struct Entry {
    std::string name;
    bool (*is)(const Component&);
    ComponentMethods::Fn fn;
};
// A deque, so methods handed out stay put when later types register.
std::deque<Entry>& table() {
    static std::deque<Entry> t;
    return t;
}
}  // namespace

void ComponentMethods::Add(const char* name, bool (*is)(const Component&), Fn fn) {
    table().push_back({name, is, std::move(fn)});
}

const ComponentMethods::Fn* ComponentMethods::Find(const Component& c, std::string_view name) {
    for (const Entry& e : table())
        if (e.name == name && e.is(c)) return &e.fn;
    return nullptr;
}

bool ComponentMethods::Call(GameObject& go, std::string_view name) {
    // By index: the method may add components to its own object.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c->IsDestroyed()) continue;
        if (const Fn* fn = Find(*c, name)) {
            (*fn)(*c);
            return true;
        }
    }
    return false;
}

}  // namespace engine
