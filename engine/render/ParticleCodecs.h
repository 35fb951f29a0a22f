/*
 * Turns template JSON into particle settings, one FieldCodec per type. The struct-like codecs
 * first refuse unknown keys and then read each key through the codec of its own type, so codecs
 * nest. A key that is absent is no fault. A fault is reported through the LoadContext and ends the
 * read with false; on its way out it gains the name of each key it passes, so the message tells
 * where it arose. A failed read may leave the output partly filled.
 */
#pragma once
// How particle settings are written in templates:
//   Range       2.5  or  [1, 3]
//   ColorRange  "#FFAA00"  or  {"min": "#FF0000", "max": [1, 1, 0, 0.5]}
//   Gradient    {"colors": [[0, "#FFFFFF"], [1, "#FF8800"]], "alphas": [[0, 1], [1, 0]]}
//   Curve       [[0, 1], [1, 0]]
//   Burst       {"time": 0, "count": 30, "cycles": 1, "interval": 0.01}
//   ShapeModule {"shape": "SPHERE", "radius": 0.5, ...}  (fields as in ParticleTypes.h)
//   TextureSheetAnimation {"enabled": true, "tilesX": 4, "tilesY": 2, "mode": "SINGLE_ROW", ...}
#include <initializer_list>
#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/render/ParticleTypes.h"

namespace engine {

template <>
struct EnumNames<ParticleShapeType> {
    static constexpr const char* names[] = {"POINT", "SPHERE", "HEMISPHERE", "CONE", "BOX", "CIRCLE"};
};
template <>
struct EnumNames<SheetMode> {
    static constexpr const char* names[] = {"WHOLE_SHEET", "SINGLE_ROW"};
};

namespace detail {
// Passes faults on with the key they were found under.
class KeyContext : public LoadContext {
public:
    // Holds the outer context by reference, so it must not outlive the call it is made for; the
    // readers below create it on the stack.
    KeyContext(LoadContext& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
    // Nested contexts each put their key in front, outermost first: a fault under "min" inside
    // "startColor" reads "startColor: min: ...".
    void Fail(const std::string& message) override { outer_.Fail(key_ + ": " + message); }
    // The path goes on unchanged: the key matters for messages, not for finding the object.
    void DeferReference(const std::string& path, std::function<bool(GameObject*)> bind) override {
        outer_.DeferReference(path, std::move(bind));
    }

private:
    LoadContext& outer_;
    std::string key_;
};

// Stops at the first unknown key. ReadKey says nothing about keys it does not find, so without
// this check a misspelt one would be ignored silently.
inline bool IsObjectWithKeys(const nlohmann::json& v, std::initializer_list<const char*> keys,
                             LoadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("expected an object"), false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) return ctx.Fail("unknown field \"" + it.key() + "\""), false;
    }
    return true;
}

// An absent key counts as success and leaves `out` as it was, so the caller's defaults stand. A
// key that is present must pass its codec, whose faults carry the key's name.
template <class T>
bool ReadKey(const nlohmann::json& obj, const char* key, T& out, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    KeyContext inner(ctx, key);
    return FieldCodec<T>::Read(*it, out, inner);
}
}  // namespace detail

template <>
struct FieldCodec<Range> {
    static bool Read(const nlohmann::json& v, Range& out, LoadContext& ctx) {
        // A lone number takes the one-argument constructor; anything else must read as two floats,
        // in the order written.
        if (v.is_number()) {
            out = Range(v.get<float>());
            return true;
        }
        float f[2];
        if (!detail::ReadFloats(v, f, 2, 2, ctx)) return false;
        out = Range(f[0], f[1]);
        return true;
    }
};

template <>
struct FieldCodec<ColorRange> {
    static bool Read(const nlohmann::json& v, ColorRange& out, LoadContext& ctx) {
        // Anything but an object is tried as a single colour, so arrays reach the Color codec too.
        if (!v.is_object()) {
            Color c;
            if (!FieldCodec<Color>::Read(v, c, ctx)) return false;
            out = ColorRange(c);
            return true;
        }
        if (!detail::IsObjectWithKeys(v, {"min", "max"}, ctx)) return false;
        // Either key may be left out; that end of the range then keeps the value it had.
        return detail::ReadKey(v, "min", out.min, ctx) && detail::ReadKey(v, "max", out.max, ctx);
    }
};

template <>
struct FieldCodec<Gradient> {
    static bool Read(const nlohmann::json& v, Gradient& out, LoadContext& ctx) {
        if (!detail::IsObjectWithKeys(v, {"colors", "alphas"}, ctx)) return false;
        // Starts from an empty gradient, since keys are appended below: without this, reading into
        // a filled one would mix old keys with new.
        out = {};
        // Walks one list of [time, value] pairs and hands each to `add`, which parses the value
        // and appends the key. Keys are kept in file order, with no sorting here. A missing list
        // is accepted and leaves no keys of that kind.
        auto pairs = [&](const char* key, auto add) {
            auto it = v.find(key);
            if (it == v.end()) return true;
            if (!it->is_array())
                return ctx.Fail(std::string(key) + ": expected an array of [time, value]"), false;
            for (const auto& k : *it) {
                // The time is checked here because get<float>() throws on a value that is not a
                // number; the value itself is left to its codec.
                if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                    return ctx.Fail(std::string(key) + ": expected [time, value]"), false;
                detail::KeyContext inner(ctx, key);
                if (!add(k[0].get<float>(), k[1], inner)) return false;
            }
            return true;
        };
        // The && means the alphas are not looked at once a colour has failed, so one fault is
        // reported, not two.
        return pairs("colors",
                     [&](float t, const nlohmann::json& c, LoadContext& inner) {
                         Color col;
                         if (!FieldCodec<Color>::Read(c, col, inner)) return false;
                         out.colorKeys.push_back({t, col});
                         return true;
                     }) &&
               pairs("alphas", [&](float t, const nlohmann::json& a, LoadContext& inner) {
                   float alpha = 1;
                   if (!FieldCodec<float>::Read(a, alpha, inner)) return false;
                   out.alphaKeys.push_back({t, alpha});
                   return true;
               });
    }
};

template <>
struct FieldCodec<Curve> {
    static bool Read(const nlohmann::json& v, Curve& out, LoadContext& ctx) {
        // A curve is a plain list of points: [[0, 1], [1, 0]] becomes the keys (0, 1) and (1, 0).
        return FieldCodec<std::vector<Vec2>>::Read(v, out.keys, ctx);
    }
};

template <>
struct FieldCodec<Burst> {
    static bool Read(const nlohmann::json& v, Burst& out, LoadContext& ctx) {
        using detail::ReadKey;
        // The key check runs before the first read, so an unknown key leaves `out` untouched. A
        // bad value later in the chain stops it, but fields read before it are already written.
        return detail::IsObjectWithKeys(v, {"time", "count", "cycles", "interval"}, ctx) &&
               ReadKey(v, "time", out.time, ctx) && ReadKey(v, "count", out.count, ctx) &&
               ReadKey(v, "cycles", out.cycles, ctx) && ReadKey(v, "interval", out.interval, ctx);
    }
};

template <>
struct FieldCodec<ShapeModule> {
    static bool Read(const nlohmann::json& v, ShapeModule& out, LoadContext& ctx) {
        using detail::ReadKey;
        // This list and the reads below must be kept together: a name missing here is refused as
        // unknown, and one without a ReadKey is accepted but has no effect.
        return detail::IsObjectWithKeys(v,
                                        {"enabled", "shape", "radius", "radiusThickness", "angle", "boxSize",
                                         "position", "rotation", "randomizeDirection"},
                                        ctx) &&
               ReadKey(v, "enabled", out.enabled, ctx) && ReadKey(v, "shape", out.shape, ctx) &&
               ReadKey(v, "radius", out.radius, ctx) &&
               ReadKey(v, "radiusThickness", out.radiusThickness, ctx) &&
               ReadKey(v, "angle", out.angle, ctx) && ReadKey(v, "boxSize", out.boxSize, ctx) &&
               ReadKey(v, "position", out.position, ctx) && ReadKey(v, "rotation", out.rotation, ctx) &&
               ReadKey(v, "randomizeDirection", out.randomizeDirection, ctx);
    }
};

template <>
struct FieldCodec<TextureSheetAnimation> {
    static bool Read(const nlohmann::json& v, TextureSheetAnimation& out, LoadContext& ctx) {
        using detail::ReadKey;
        bool ok =
            detail::IsObjectWithKeys(
                v, {"enabled", "tilesX", "tilesY", "mode", "rowIndex", "randomRow", "cycleCount"}, ctx) &&
            ReadKey(v, "enabled", out.enabled, ctx) && ReadKey(v, "tilesX", out.tilesX, ctx) &&
            ReadKey(v, "tilesY", out.tilesY, ctx) && ReadKey(v, "mode", out.mode, ctx) &&
            ReadKey(v, "rowIndex", out.rowIndex, ctx) && ReadKey(v, "randomRow", out.randomRow, ctx) &&
            ReadKey(v, "cycleCount", out.cycleCount, ctx);
        // Checks the resulting values, not the JSON, so a count kept from before is covered too.
        // {"tilesX": 0} is refused, while 4 by 2 passes. Testing `ok` first avoids a second
        // message after a failed read.
        if (ok && (out.tilesX < 1 || out.tilesY < 1))
            return ctx.Fail("tilesX and tilesY must be at least 1"), false;
        return ok;
    }
};

}  // namespace engine
