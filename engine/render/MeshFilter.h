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

    Mesh* sharedMesh() const { return mesh; }
    void SetMesh(Mesh* m) { mesh = m; }
};

}  // namespace engine
