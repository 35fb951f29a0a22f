#pragma once
// JSON codecs for component fields set from object templates.
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {

// What a codec may ask of the loader that is reading a template.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports a fault at the value being read; the whole load then fails.
    virtual void Fail(const std::string& message) = 0;
    // Resolves `path` ("Panel/Play", relative to the template root; "" is the root itself)
    // once the whole tree exists, and calls `bind` with the object (false from bind = fault).
    virtual void DeferReference(const std::string& path, std::function<bool(GameObject*)> bind) = 0;
    // True while a template is checked at load, before anything is built: codecs
    // then check values without side effects (asset fields load nothing yet, so a
    // template may hold itself).
    virtual bool IsChecking() const { return false; }
};

// Names for an enum's values, so templates may write "MENU" instead of 0.
// Specialise: template <> struct EnumNames<UISTATE> { static constexpr const char* names[] = {"MENU", ...};
// };
template <class E>
struct EnumNames;

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this field type: a compile error at the Field() call

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean()) return ctx.Fail("expected true or false"), false;
        out = v.get<bool>();
        return true;
    }
};

namespace detail {
// Numbers from a file may be anything JSON can spell; converting one that does not
// fit the field's type would be undefined, so it is a fault instead.
template <class T>
bool ToIntegral(const nlohmann::json& v, T& out) {
    using L = std::numeric_limits<T>;
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(L::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if constexpr (std::is_unsigned_v<T>) {
            if (i < 0 || static_cast<unsigned long long>(i) > static_cast<unsigned long long>(L::max()))
                return false;
        } else {
            if (i < static_cast<long long>(L::min()) || i > static_cast<long long>(L::max())) return false;
        }
        out = static_cast<T>(i);
        return true;
    }
    double d = v.get<double>();
    // max + 1 is a power of two, so exact as a double where max itself would round up.
    if (std::floor(d) != d || d < static_cast<double>(L::min()) || !(d < static_cast<double>(L::max()) + 1.0))
        return false;
    out = static_cast<T>(d);
    return true;
}
inline bool ToFloat(double d, float& out) {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number()) return ctx.Fail("expected an integer"), false;
        if (!detail::ToIntegral(v, out))
            return ctx.Fail("expected an integer in the range of the field"), false;
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        if (!v.is_number()) return ctx.Fail("expected a number"), false;
        if constexpr (std::is_same_v<T, float>) {
            if (!detail::ToFloat(v.get<double>(), out)) return ctx.Fail("number out of range"), false;
        } else {
            out = static_cast<T>(v.get<double>());
        }
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) return ctx.Fail("expected a string"), false;
        out = v.get<std::string>();
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& v, E& out, LoadContext& ctx) {
        if (v.is_number_integer()) {
            using U = std::underlying_type_t<E>;
            U raw{};
            bool ok = detail::ToIntegral(v, raw);
            if constexpr (requires { EnumNames<E>::names; })
                ok = ok && raw >= 0 && static_cast<size_t>(raw) < std::size(EnumNames<E>::names);
            if (!ok) return ctx.Fail("enumeration value out of range"), false;
            out = static_cast<E>(raw);
            return true;
        }
        if constexpr (requires { EnumNames<E>::names; }) {
            if (v.is_string()) {
                int i = 0;
                for (const char* n : EnumNames<E>::names) {
                    if (v.get<std::string>() == n) {
                        out = static_cast<E>(i);
                        return true;
                    }
                    ++i;
                }
                return ctx.Fail("unknown value \"" + v.get<std::string>() + "\""), false;
            }
        }
        return ctx.Fail("expected an enumeration value"), false;
    }
};

namespace detail {
inline bool ReadFloats(const nlohmann::json& v, float* out, size_t minN, size_t maxN, LoadContext& ctx) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN)
        return ctx.Fail("expected an array of " + std::to_string(minN) +
                        (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers"),
               false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return ctx.Fail("expected a number at index " + std::to_string(i)), false;
        if (!ToFloat(v[i].get<double>(), out[i])) return ctx.Fail("number out of range"), false;
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& v, Vec2& out, LoadContext& ctx) {
        float f[2];
        if (!detail::ReadFloats(v, f, 2, 2, ctx)) return false;
        out = {f[0], f[1]};
        return true;
    }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& v, Vec3& out, LoadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(v, f, 3, 3, ctx)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};
template <>
struct FieldCodec<Vec4> {
    static bool Read(const nlohmann::json& v, Vec4& out, LoadContext& ctx) {
        float f[4];
        if (!detail::ReadFloats(v, f, 4, 4, ctx)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static bool Read(const nlohmann::json& v, Quat& out, LoadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(v, f, 3, 3, ctx)) return false;
        out = math::Euler(f[0], f[1], f[2]);
        return true;
    }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& v, Color& out, LoadContext& ctx) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""), false;
            out = Color::Hex(static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16)), s.size() == 9);
            return true;
        }
        float f[4] = {1, 1, 1, 1};
        if (!detail::ReadFloats(v, f, 3, 4, ctx)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Fail("expected an array"), false;
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!FieldCodec<T>::Read(v[i], out[i], ctx)) return false;
        return true;
    }
};

// Object references: a path inside the same template ("Panel/Play"), null for none.
// Component references: "Panel/Play#Button" or just the object's path (its first
// component of the field's type).
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& v, Ref<T>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) return ctx.Fail("expected a reference path"), false;
        std::string path = v.get<std::string>();
        std::string typeName;
        if (auto hash = path.find('#'); hash != std::string::npos) {
            typeName = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        Ref<T>* slot = &out;
        ctx.DeferReference(path, [slot, typeName](GameObject* go) -> bool {
            if (!go) return false;
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
                return true;
            } else {
                for (auto& c : go->components()) {
                    if (!typeName.empty() && typeName != c->typeName()) continue;
                    if (auto* t = dynamic_cast<T*>(c.get())) {
                        *slot = t;
                        return true;
                    }
                }
                return false;
            }
        });
        return true;
    }
};

// Asset references by resource path; null for none. A missing asset is a warning
// from the asset's own kind and reads as none (a visible placeholder where drawn).
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(const nlohmann::json& v, T*& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) return ctx.Fail("expected a resource path"), false;
        if (const char* why = AssetStore::PathFault(v.get<std::string>()))
            return ctx.Fail("resource path \"" + v.get<std::string>() + "\" refused: " + why), false;
        if (ctx.IsChecking()) return true;
        out = AssetStore::Load<T>(v.get<std::string>());
        if (!out) Log::Warning("asset \"" + v.get<std::string>() + "\" not found");
        return true;
    }
};

}  // namespace engine
