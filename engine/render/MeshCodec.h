#pragma once
// Mesh fields in templates name a built-in primitive or a mesh file. Included by
// Mesh.h, so every file that can name a Mesh* field sees this codec (and not the
// generic asset one, which knows nothing of primitives).
#include <string>

#include "engine/assets/FieldCodec.h"

namespace engine {

class Mesh;
Mesh* LoadMesh(std::string_view path);

template <>
struct FieldCodec<Mesh*, void> {
    static bool Read(const nlohmann::json& v, Mesh*& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) return ctx.Fail("expected a mesh path"), false;
        out = LoadMesh(v.get<std::string>());
        if (!out) Log::Warning("mesh \"" + v.get<std::string>() + "\" not found");
        return true;
    }
};

}  // namespace engine
