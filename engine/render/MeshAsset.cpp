// Mesh files: "Meshes/<name>.json" holding
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...],
//    "normals": [[x, y, z], ...], "uvs": [[u, v], ...]}
// with "submeshes": [[...], [...]] in place of "triangles" for several materials.
// Without normals they are recalculated.
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/JsonFields.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// The file is read into plain vectors and checked before the Mesh is filled, and a refusal returns
// nullptr, so callers never get a half-filled mesh. The mesh takes the file name without its
// extension as its name: "Rock.json" gives "Rock".
std::unique_ptr<Asset> LoadMeshFile(const std::string& path, const std::filesystem::path& file) {
    nlohmann::json j;
    if (!ReadJsonFile(file, j)) return nullptr;
    auto m = std::make_unique<Mesh>(file.stem().string());
    JsonFields f;
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uvs;
    std::vector<int> triangles;
    std::vector<std::vector<int>> submeshes;
    if (!j.is_object()) {
        f.Fail("expected an object");
    } else {
        f.OnlyKeys(j, {"vertices", "triangles", "submeshes", "normals", "uvs"});
        f.Read(j, "vertices", vertices);
        f.Read(j, "normals", normals);
        f.Read(j, "uvs", uvs);
        f.Read(j, "triangles", triangles);
        f.Read(j, "submeshes", submeshes);
    }
    // Empty normals pass, since they are recalculated below; a list that is present must match the
    // vertices one to one.
    if (!f.failed() && !normals.empty() && normals.size() != vertices.size()) {
        f.At("/normals");
        f.Fail("one normal per vertex expected");
    }
    if (!f.failed() && !uvs.empty() && uvs.size() != vertices.size()) {
        f.At("/uvs");
        f.Fail("one uv per vertex expected");
    }
    if (!f.failed()) {
        // A plain "triangles" list becomes submesh 0, so one loop handles both forms. If both are
        // given, "submeshes" wins.
        if (submeshes.empty()) submeshes.push_back(std::move(triangles));
        // Vertices go first: SetVertices drops attributes whose count does not match, and triangle
        // indices are checked against the vertex count.
        m->SetVertices(vertices);
        if (!normals.empty()) m->SetNormals(normals);
        if (!uvs.empty()) m->SetUVs(uvs);
        // The submeshes must exist before SetTriangles addresses them by number.
        m->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (size_t i = 0; i < submeshes.size() && !f.failed(); ++i) {
            // Checked here so that the one warning below names the place.
            for (int index : submeshes[i]) {
                if (index < 0 || index >= static_cast<int>(vertices.size())) {
                    f.At("/submeshes/" + std::to_string(i));
                    f.Fail("triangle index " + std::to_string(index) + " out of range");
                    break;
                }
            }
            if (submeshes[i].size() % 3 != 0) {
                f.At("/submeshes/" + std::to_string(i));
                f.Fail("the number of indices is not a multiple of 3");
            }
            if (!f.failed()) m->SetTriangles(std::span<const int>(submeshes[i]), static_cast<int>(i));
        }
        // Needs the triangles in place, as the normals are summed from them.
        if (normals.empty()) m->RecalculateNormals();
    }
    if (f.failed()) {
        Log::Warning("mesh \"" + path + "\" (" + file.string() + ") refused at " + f.message());
        return nullptr;
    }
    return m;
}

// Initialising this constant runs the registration during static initialisation, with no call from
// elsewhere.
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterKind<Mesh>({".json"}, &LoadMeshFile);
    return true;
}();

}  // namespace

}  // namespace engine
