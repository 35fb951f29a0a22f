#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Templates name the mesh
// by resource path: "mesh": "Primitives/Box" or "mesh": "Meshes/Rock".
#include "engine/object/Component.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
public:
    static constexpr const char* TYPE_NAME = "MeshFilter";
    // Not owned. A mesh made at run time (a vision cone) belongs to whoever made it
    // and must outlive the filter's use of it, or be set back to none.
    Mesh* mesh = nullptr;

    // The shape the renderer takes this object for when it works out what the
    // object hides (the sky, whole items behind it); none: the mesh itself. Only
    // for a mesh that differs from it where other opaque surfaces cover it: the
    // island's ground, its top cut away under the yard's floor, still hides as
    // the whole cylinder it was, because the floor lies over the cut. Not owned.
    const Mesh* occluder = nullptr;

    Mesh* sharedMesh() const { return mesh; }
    void SetMesh(Mesh* m) { mesh = m; }
};

}  // namespace engine
