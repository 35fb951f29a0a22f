#pragma once
// Methods of component types that data may call by name: an animation event names
// a method, and the animator calls it on a component of its own object. Each type
// registers its callable methods once, beside its declaration, in its .cpp:
//
//   ENGINE_REGISTER_METHODS(PlayerParticles, m) {
//       m.Method("PlayParticleSmoke", &PlayerParticles::PlayParticleSmoke);
//   }
//
// A method registered on a base class is found on every type derived from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

class ComponentMethods {
public:
    using Fn = std::function<void(Component&)>;

    template <class T>
    class Registrar {
    public:
        Registrar& Method(const char* name, void (T::*fn)()) {
            ComponentMethods::Add(
                name, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
            return *this;
        }
    };

    template <class T>
    static bool Register(void (*reflect)(Registrar<T>&)) {
        Registrar<T> r;
        reflect(r);
        return true;
    }

    // The method `name` of `c`, or nullptr.
    static const Fn* Find(const Component& c, std::string_view name);
    // Calls `name` on the first live component of `go` (in component order) that
    // has it. False when none has.
    static bool Call(GameObject& go, std::string_view name);

private:
    static void Add(const char* name, bool (*is)(const Component&), Fn fn);
};

}  // namespace engine

#define ENGINE_REGISTER_METHODS(Type, m)                                        \
    static void Type##_Methods(::engine::ComponentMethods::Registrar<Type>& m); \
    [[maybe_unused]] static const bool Type##_methodsRegistered =               \
        ::engine::ComponentMethods::Register<Type>(&Type##_Methods);            \
    static void Type##_Methods([[maybe_unused]] ::engine::ComponentMethods::Registrar<Type>& m)
