#pragma once
// Triangles in memory, drawn by a MeshRenderer through its MeshFilter.
//
// Winding: a triangle is seen from its front when its corners run clockwise (the
// world is left-handed), so cross(b - a, c - a) points out of the front face.
//
// A mesh built at run time is filled the usual way, and can be rebuilt every
// frame: the renderer re-uploads it when `version()` changes, into the same GPU
// buffers while they are large enough.
//
//   mesh.Clear();
//   mesh.SetVertices(points);
//   mesh.SetTriangles(indices);
//   mesh.RecalculateNormals();
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

// GL names and upload state, owned by the renderer (plain integers here, so this
// header needs no GL).
struct MeshGpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    uint32_t uploadedVersion = 0;
    uint32_t generation = 0;  // context generation the names belong to
};

class Mesh : public Asset {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh() override;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    // Drops vertices, attributes and triangles (capacity is kept).
    void Clear();

    // Positions. Also recomputes the bounds. Attributes whose count no longer
    // matches are dropped (normals and uvs read as up and zero until set again).
    void SetVertices(std::span<const Vec3> v);
    void SetNormals(std::span<const Vec3> n);
    void SetUVs(std::span<const Vec2> uv);
    // Three indices per triangle, each below vertexCount(). On a bad count or an
    // index out of range the submesh is left empty after a warning.
    bool SetTriangles(std::span<const int> indices, int subMesh = 0);
    bool SetTriangles(std::span<const uint32_t> indices, int subMesh = 0);
    void SetSubMeshCount(int n);

    // Area-weighted vertex normals from the triangles (shared vertices are smoothed,
    // split vertices keep hard edges).
    void RecalculateNormals();
    void RecalculateBounds();

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    // All submeshes' indices, one after the other.
    const std::vector<uint32_t>& indices() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    SubMesh subMesh(int i) const;
    const Bounds& bounds() const { return bounds_; }

    uint32_t version() const { return version_; }
    MeshGpu& gpu() const { return gpu_; }

private:
    void Touch() { ++version_; }
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_{SubMesh{}};
    Bounds bounds_;
    uint32_t version_ = 1;
    mutable MeshGpu gpu_;
};

// A mesh by resource path: a built-in primitive ("Primitives/Box", see
// Primitives.h) or a mesh file from the asset store ("Meshes/Rock"). nullptr when
// there is none (no warning: callers decide how loudly it counts).
Mesh* LoadMesh(std::string_view path);

}  // namespace engine

#include "engine/render/MeshCodec.h"
