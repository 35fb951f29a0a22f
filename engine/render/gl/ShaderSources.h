#pragma once
// The renderer's shaders, written once for GL 3.3 core and GLES 3.0 (the header
// line is added at load). Each kind has a flat fallback with the same vertex
// inputs, used when the real one does not compile or link on a driver.
//
// Plain and textured kinds share one source (TEXTURED defined or not): on a
// software rasteriser a texture fetch costs more than the rest of the fragment
// work together, and most of this game's surfaces are plain colours.
#include <string>

namespace engine::gl {

enum class ProgramKind {
    MESH,               // instanced meshes in plain colours
    MESH_TEXTURED,      // the same with a texture
    PARTICLE,           // particles as soft round dots, no texture
    PARTICLE_TEXTURED,  // particles with their material's texture
    SKY,                // gradient and sun
    OVERLAY,            // UI triangles in plain colours
    OVERLAY_TEXTURED,   // with a texture
    OVERLAY_DISTANCE,   // with a distance-field texture (text)
    SCALE_UP,           // the scene target drawn over the window (a reduced render resolution)
    SCALE_UP_COPY,      // the same into a window without alpha: the target's alpha as it is
    COUNT
};

const char* ProgramName(ProgramKind kind);

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// The source in use for `kind` (an override if one is set).
ShaderSource SourceFor(ProgramKind kind);
ShaderSource FlatSourceFor(ProgramKind kind);
// Replaces a kind's source until cleared (tests of the compile-failure path).
void OverrideSource(ProgramKind kind, ShaderSource source);
void ClearOverrides();

// Vertex attribute locations shared by the sources and the renderer's buffers.
enum Attribute : unsigned {
    ATTR_POSITION = 0,
    ATTR_NORMAL = 1,
    ATTR_UV = 2,
    ATTR_COLOR = 3,   // particle and overlay vertices
    ATTR_MODEL0 = 4,  // four columns: 4..7
    ATTR_INSTANCE_COLOR = 8,
    ATTR_INSTANCE_EMISSION = 9,  // rgb emission, w: 1 lit, 0 unlit
    ATTR_INSTANCE_UV = 10,       // uv offset (xy) and scale (zw)
};

}  // namespace engine::gl
