/*
 * Holds a mesh's vertex data and one index array shared by its submeshes, each a range of that
 * array. The ranges lie back to back in submesh order, and SetSubMeshCount and SetTrianglesImpl
 * rely on this when they cut or shift them. Vertices come first: normals, uvs and triangles are
 * checked against the vertex count at the time they are set. Edits end in Touch to mark the data
 * as changed.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/render/GpuGarbage.h"

namespace engine {

Mesh::~Mesh() {
    // The copy constructor leaves gpu_ out, so a copy does not queue the same GPU objects a second
    // time.
    gpu::QueueRelease(gpu_);
}

// A copy is a new mesh: same data, no GPU copy yet.
Mesh::Mesh(const Mesh& other)
    : Asset(),
      name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    // Keeps the number of submeshes, at least one, but empties each of them.
    subMeshes_.assign(std::max<size_t>(subMeshes_.size(), 1), SubMesh{});
    bounds_ = {};
    Touch();
}

void Mesh::SetVertices(std::span<const Vec3> v) {
    vertices_.assign(v.begin(), v.end());
    // Normals and uvs survive when the count is unchanged, so moving vertices does not require
    // setting them again. With another count they no longer match and are dropped.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uvs_.size() != vertices_.size()) uvs_.clear();
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::span<const Vec3> n) {
    if (n.size() != vertices_.size()) {
        Log::Warning("mesh \"" + name + "\": " + std::to_string(n.size()) + " normals for " +
                     std::to_string(vertices_.size()) + " vertices refused");
        return;
    }
    normals_.assign(n.begin(), n.end());
    Touch();
}

void Mesh::SetUVs(std::span<const Vec2> uv) {
    if (uv.size() != vertices_.size()) {
        Log::Warning("mesh \"" + name + "\": " + std::to_string(uv.size()) + " uvs for " +
                     std::to_string(vertices_.size()) + " vertices refused");
        return;
    }
    uvs_.assign(uv.begin(), uv.end());
    Touch();
}

void Mesh::SetSubMeshCount(int n) {
    n = std::max(n, 1);
    if (n < subMeshCount()) {
        // Ranges are back to back, so the end of the last kept submesh is where the kept indices
        // end. With ranges {0, 6} and {6, 3}, going down to one submesh leaves 6 indices.
        const SubMesh& last = subMeshes_[static_cast<size_t>(n - 1)];
        indices_.resize(last.firstIndex + last.indexCount);
    }
    uint32_t end = static_cast<uint32_t>(indices_.size());
    // Added submeshes are empty and start at the end of the indices, which keeps the ranges in
    // order.
    subMeshes_.resize(static_cast<size_t>(n), SubMesh{end, 0});
    Touch();
}

template <class I>
static bool ValidIndices(std::span<const I> idx, size_t vertexCount, const std::string& name) {
    if (idx.size() % 3 != 0) {
        Log::Warning("mesh \"" + name + "\": " + std::to_string(idx.size()) +
                     " triangle indices is not a multiple of 3; triangles refused");
        return false;
    }
    for (I i : idx) {
        bool negative = false;
        // Needed for int only: an unsigned index cannot be negative.
        if constexpr (std::is_signed_v<I>) negative = i < 0;
        if (negative || static_cast<size_t>(i) >= vertexCount) {
            Log::Warning("mesh \"" + name + "\": triangle index " + std::to_string(i) + " out of range (" +
                         std::to_string(vertexCount) + " vertices); triangles refused");
            return false;
        }
    }
    return true;
}

template <class I>
static bool SetTrianglesImpl(std::vector<uint32_t>& indices, std::vector<Mesh::SubMesh>& subs, int subMesh,
                             std::span<const I> idx, size_t vertexCount, const std::string& name) {
    if (subMesh < 0) return false;
    // A submesh past the end is created, along with empty ones before it: asking for 2 when only 0
    // exists makes three.
    if (static_cast<size_t>(subMesh) >= subs.size())
        subs.resize(static_cast<size_t>(subMesh) + 1,
                    Mesh::SubMesh{static_cast<uint32_t>(indices.size()), 0});
    bool ok = ValidIndices(idx, vertexCount, name);
    Mesh::SubMesh& s = subs[static_cast<size_t>(subMesh)];
    // Refused triangles leave the submesh empty, not with its former contents.
    size_t newCount = ok ? idx.size() : 0;
    auto first = indices.begin() + s.firstIndex;
    if (subs.size() == 1) {
        indices.resize(newCount);  // the common case: no splicing, capacity reused
    } else {
        indices.erase(first, first + s.indexCount);
        // Opens a gap of the new size where the old range was. begin() is taken again because
        // erase invalidates `first`.
        indices.insert(indices.begin() + s.firstIndex, newCount, 0u);
    }
    for (size_t i = 0; i < newCount; ++i) indices[s.firstIndex + i] = static_cast<uint32_t>(idx[i]);
    // Signed, since the range may shrink. With {0, 6} and {6, 3}, giving submesh 0 three indices
    // makes delta -3, and submesh 1 moves to {3, 3}.
    int64_t delta = static_cast<int64_t>(newCount) - s.indexCount;
    s.indexCount = static_cast<uint32_t>(newCount);
    for (size_t k = static_cast<size_t>(subMesh) + 1; k < subs.size(); ++k)
        subs[k].firstIndex = static_cast<uint32_t>(subs[k].firstIndex + delta);
    return ok;
}

bool Mesh::SetTriangles(std::span<const int> idx, int subMesh) {
    bool ok = SetTrianglesImpl(indices_, subMeshes_, subMesh, idx, vertices_.size(), name);
    Touch();
    return ok;
}

bool Mesh::SetTriangles(std::span<const uint32_t> idx, int subMesh) {
    bool ok = SetTrianglesImpl(indices_, subMeshes_, subMesh, idx, vertices_.size(), name);
    Touch();
    return ok;
}

Mesh::SubMesh Mesh::subMesh(int i) const {
    if (i < 0 || i >= subMeshCount()) return {};
    return subMeshes_[static_cast<size_t>(i)];
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Not normalised: longer for larger triangles, so big faces weigh more.
        Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // Adding to all three corners sums the faces around a shared vertex. A right triangle with
        // legs of 2 adds a vector of length 4, one with legs of 1 a vector of length 1.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) {
        float len = glm::length(n);
        // A vertex in no triangle, or only in degenerate ones, has a sum near zero; it gets
        // straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    Touch();
}

void Mesh::RecalculateBounds() {
    // Without this, the starting values of lo and hi would end up in the bounds.
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    // Extents are half the size: x from -1 to 3 gives centre 1 and extent 2.
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
