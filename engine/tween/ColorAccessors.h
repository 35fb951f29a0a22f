#pragma once
// How to read and write the colour of a component type (sprite renderer, UI image,
// ...), so fades and animation clips can change its alpha without knowing the type.
// Each type registers once, beside its declaration, in its .cpp:
//
//   ENGINE_REGISTER_COLOR(Image, [](Image& i) { return i.color; },
//                         [](Image& i, const Color& c) { i.color = c; });
//
// Registration happens during static initialisation; lookups afterwards.
#include <functional>
#include <string_view>
#include <typeindex>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"

namespace engine {

struct ColorAccessor {
    std::type_index type = typeid(void);
    const char* typeName = "";
    std::function<Color(Component&)> get;
    std::function<void(Component&, const Color&)> set;
};

class ColorAccessors {
public:
    template <class T, class Get, class Set>
    static bool Register(const char* typeName, Get get, Set set) {
        return Add({typeid(T), typeName, [get](Component& c) -> Color { return get(static_cast<T&>(c)); },
                    [set](Component& c, const Color& v) { set(static_cast<T&>(c), v); }});
    }
    // The accessor registered for the dynamic type of `c`, or nullptr.
    static const ColorAccessor* Find(const Component& c);
    // The first component of `go` (in component order) with an accessor, optionally
    // only of the type named `typeName` (its registered component name).
    static Component* FirstColored(GameObject& go, std::string_view typeName = {});

private:
    static bool Add(ColorAccessor accessor);
};

}  // namespace engine

#define ENGINE_REGISTER_COLOR(Type, getter, setter)             \
    [[maybe_unused]] static const bool Type##_colorRegistered = \
        ::engine::ColorAccessors::Register<Type>(::engine::ComponentNameOf<Type>(), getter, setter)
