#pragma once
// Component types by name, with their public fields, so object templates can
// create components and set fields by name. Each type registers once, beside its
// declaration, in its .cpp:
//
//   ENGINE_REGISTER_COMPONENT(EnemyMovement, r) {
//       r.Field("speed", &EnemyMovement::speed);
//       r.Field("destinationPoints", &EnemyMovement::destinationPoints);
//   }
//
// A field's C++ type picks its JSON codec (FieldCodec<T>, engine/assets/FieldCodec.h):
// bool, int, float, double, std::string, enums (by integer or by name where the enum
// registers names), Vec2/3/4, Quat (Euler degrees), Color, std::vector of these,
// Ref<GameObject> / Ref<Component subclass> (paths inside the template) and asset
// pointers (resource paths). Fields left out of a template keep their default.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace detail {
template <class V>
struct HoldsReference : std::false_type {};
template <class T>
struct HoldsReference<Ref<T>> : std::true_type {};
template <class T>
struct HoldsReference<std::vector<T>> : HoldsReference<T> {};
}  // namespace detail

struct FieldInfo {
    std::string name;
    // Sets the field of `c` from `value`; false (after ctx.Fail) on a bad value.
    std::function<bool(Component* c, const nlohmann::json& value, LoadContext& ctx)> set;
    // Reads `value` into a scratch value of the field's type, so a template can be
    // checked when it loads, before any component exists. References are reported
    // to ctx.DeferReference as when setting; their bind must not be called.
    std::function<bool(const nlohmann::json& value, LoadContext& ctx)> check;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;  // AddComponent<T>
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class C>
class TypeRegistrar {
public:
    explicit TypeRegistrar(ComponentType& t) : type_(t) {}
    template <class F>
    TypeRegistrar& Field(const char* name, F C::*member) {
        type_.fields.push_back({name,
                                [member](Component* c, const nlohmann::json& v, LoadContext& ctx) {
                                    return FieldCodec<F>::Read(v, static_cast<C*>(c)->*member, ctx);
                                },
                                &CheckValue<F>});
        return *this;
    }
    // A field set through a setter (for properties with side effects).
    template <class F>
    TypeRegistrar& Property(const char* name, void (C::*setter)(F)) {
        using V = std::decay_t<F>;
        // References bind after the whole copy exists, into the value they were read
        // into; a setter's argument is a temporary by then.
        static_assert(!detail::HoldsReference<V>::value, "a Property cannot take references; use Field");
        type_.fields.push_back({name,
                                [setter](Component* c, const nlohmann::json& v, LoadContext& ctx) {
                                    V tmp{};
                                    if (!FieldCodec<V>::Read(v, tmp, ctx)) return false;
                                    (static_cast<C*>(c)->*setter)(tmp);
                                    return true;
                                },
                                &CheckValue<V>});
        return *this;
    }

private:
    template <class V>
    static bool CheckValue(const nlohmann::json& v, LoadContext& ctx) {
        V scratch{};
        return FieldCodec<V>::Read(v, scratch, ctx);
    }
    ComponentType& type_;
};

class ComponentRegistry {
public:
    template <class C>
    static bool Register(const char* name, void (*reflect)(TypeRegistrar<C>&)) {
        ComponentType& t = Add(name, typeid(C));
        t.add = [](GameObject& go) -> Component* { return go.AddComponent<C>(); };
        TypeRegistrar<C> r(t);
        reflect(r);
        return true;
    }
    // Registers fields of a base class onto a derived type too (call inside reflect).
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<std::string> Names();

private:
    static ComponentType& Add(const char* name, std::type_index type);
};

}  // namespace engine

// Registers Type under its C++ name; the body receives `r`, a TypeRegistrar<Type>&.
// Executables link the engine and game libraries whole, so registrations in files that
// nothing else references are kept.
#define ENGINE_REGISTER_COMPONENT(Type, r)                                                               \
    static void Type##_Reflect(::engine::TypeRegistrar<Type>& r);                                        \
    [[maybe_unused]] static const bool Type##_registered =                                               \
        ::engine::ComponentRegistry::Register<Type>(::engine::ComponentNameOf<Type>(), &Type##_Reflect); \
    static void Type##_Reflect([[maybe_unused]] ::engine::TypeRegistrar<Type>& r)
