/*
 * Holds the GLSL text of each program kind and picks the pair to compile. SourceFor gives an
 * override if one is set, else the built-in text, with a #define in front to choose a variant;
 * FlatSourceFor gives the plain fallback that Program::Build tries next. The texts carry no
 * #version line, because Compile adds the header. Attribute locations and uniform names are a
 * contract: the vertex layouts use the numbers, and Program looks the uniforms up by name.
 */
#include "engine/render/gl/ShaderSources.h"

#include <array>
#include <optional>

namespace engine::gl {

namespace {

// Meshes, sprites and blob shadows: one instanced program. Lighting is per vertex
// (one directional light and ambient): the scenery is low-poly and flat-shaded, and
// a simple fragment stage is what keeps software rasterisers at speed.
constexpr const char* MESH_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_emission;
layout(location = 10) in vec4 i_uvRect;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec2 v_uv;
out vec4 v_color;
#ifdef TEXTURED
out vec3 v_emission;
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
    mat3 m = mat3(model);
    // Normal matrix of a translate-rotate-scale matrix without an inverse:
    // M * (n / s^2) = R * (n / s).
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 n = normalize(m * (a_normal / s2));
    vec3 lit = u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0);
    v_color = vec4(i_color.rgb * mix(vec3(1.0), lit, i_emission.w), i_color.a);
#ifdef TEXTURED
    v_emission = i_emission.rgb;
    v_uv = i_uvRect.xy + a_uv * i_uvRect.zw;
#else
    // One value to interpolate per pixel instead of two: it is per pixel that
    // a software rasteriser pays.
    v_color.rgb += i_emission.rgb;
    v_uv = vec2(0.0);
#endif
}
)";
// Emission is added after the texture is multiplied in, so a dark texel does not dim it. The
// untextured variant has it in v_color already and must not add it again.
constexpr const char* MESH_FS = R"(
in vec4 v_color;
out vec4 o_color;
#ifdef TEXTURED
in vec2 v_uv;
in vec3 v_emission;
uniform sampler2D u_texture;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = vec4(t.rgb * v_color.rgb + v_emission, t.a * v_color.a);
}
#else
void main() { o_color = v_color; }
#endif
)";
// The fallback keeps the position, matrix and colour locations of MESH_VS, so the same vertex and
// instance data feed it. Light, emission and texture are dropped, and each instance shows in its
// plain colour.
constexpr const char* MESH_FLAT_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    gl_Position = u_viewProj * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0));
    v_color = i_color;
}
)";

// Particles: camera-facing quads built on the CPU in world space. Soft particles
// fade where they meet opaque geometry, when the camera keeps a depth texture.
constexpr const char* PARTICLE_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_viewProj * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";
constexpr const char* PARTICLE_FS = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform sampler2D u_depth;
uniform float u_softness;  // world units over which a particle fades into geometry; 0: off
uniform vec2 u_clip;       // near, far
uniform vec2 u_depthRange; // the near plane's window depth, 2 / (far's - near's)
uniform vec2 u_targetSize;
out vec4 o_color;
float LinearDepth(float d) {
    float z = (d - u_depthRange.x) * u_depthRange.y - 1.0;
    return 2.0 * u_clip.x * u_clip.y / (u_clip.y + u_clip.x - z * (u_clip.y - u_clip.x));
}
void main() {
#ifdef TEXTURED
    vec4 c = texture(u_texture, v_uv) * v_color;
#else
    // A soft round dot, worked out rather than fetched.
    vec2 d = v_uv * 2.0 - 1.0;
    float r = min(dot(d, d), 1.0);
    vec4 c = vec4(v_color.rgb, v_color.a * (1.0 - r) * (1.0 - r));
#endif
    if (u_softness > 0.0) {
        float scene = LinearDepth(texture(u_depth, gl_FragCoord.xy / u_targetSize).r);
        c.a *= clamp((scene - LinearDepth(gl_FragCoord.z)) / u_softness, 0.0, 1.0);
    }
    o_color = c;
}
)";
// Passes on no uv, so neither the round dot nor the texture can be drawn: in the fallback
// particles are solid quads without the soft fade.
constexpr const char* PARTICLE_FLAT_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    gl_Position = u_viewProj * vec4(a_position, 1.0);
    v_color = a_color;
}
)";

// Sky: a grid over the screen at the far plane, drawn after the opaque pass so
// only the pixels nothing covers are filled. The gradient and the sun's glow are
// worked out per grid vertex, leaving the pixels a single colour to interpolate;
// the sun's disc is a soft quad drawn with the particles.
constexpr const char* SKY_VS = R"(
layout(location = 0) in vec2 a_position;
uniform mat4 u_invViewProj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec2 u_exponents;  // top, bottom
uniform vec3 u_sunDir;     // towards the sun
uniform vec3 u_sunColor;
uniform vec3 u_sunShape;   // unused, glow sharpness, glow strength
out vec3 v_color;
void main() {
    gl_Position = vec4(a_position, 1.0, 1.0);
    vec4 far = u_invViewProj * vec4(a_position, 1.0, 1.0);
    vec4 near = u_invViewProj * vec4(a_position, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 c = d.y >= 0.0 ? mix(u_horizon, u_top, pow(d.y, u_exponents.x))
                        : mix(u_horizon, u_bottom, pow(-d.y, u_exponents.y));
    float s = max(dot(d, u_sunDir), 0.0);
    v_color = c + u_sunColor * pow(s, u_sunShape.y) * u_sunShape.z;
}
)";
// The sky is opaque, so alpha is fixed at 1.
constexpr const char* SKY_FS = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";
// z equal to w puts each vertex at depth 1 after the divide, as in SKY_VS, so the fallback also
// stays behind the scene.
constexpr const char* SKY_FLAT_VS = R"(
layout(location = 0) in vec2 a_position;
void main() { gl_Position = vec4(a_position, 1.0, 1.0); }
)";
// One colour for the whole sky. FLAT_FS would not link here, since SKY_FLAT_VS writes no v_color.
constexpr const char* SKY_FLAT_FS = R"(
uniform vec3 u_horizon;
out vec4 o_color;
void main() { o_color = vec4(u_horizon, 1.0); }
)";

// The UI overlay: window pixels, origin top left.
constexpr const char* OVERLAY_VS = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";
// In the distance field variant only the texture's alpha counts, and 0.5 is the shape's edge.
// fwidth tells how much alpha changes over a pixel, so the edge stays about as soft at any scale:
// a change of 0.1 blends from 0.4 to 0.6. The floor of 1e-4 keeps the two smoothstep limits apart,
// because equal limits give an undefined result.
constexpr const char* OVERLAY_FS = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
#if defined(DISTANCE_FIELD)
    float a = texture(u_texture, v_uv).a;
    float w = max(fwidth(a), 1e-4);
    o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, a));
#elif defined(TEXTURED)
    o_color = texture(u_texture, v_uv) * v_color;
#else
    o_color = v_color;
#endif
}
)";
// Must map pixels exactly as OVERLAY_VS does, or the fallback would land elsewhere. On an 800 by
// 600 screen, pixel (400, 150) becomes (0, 0.5); y is flipped because clip space points up.
constexpr const char* OVERLAY_FLAT_VS = R"(
layout(location = 0) in vec2 a_position;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
    v_color = a_color;
}
)";

// The scene target over the whole window: one triangle that covers it, its corners
// made from the vertex number (no buffer to read).
constexpr const char* SCALE_UP_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The triangle's corners have uv (0,0), (2,0) and (0,2) at (-1,-1), (3,-1) and (-1,3), so v_uv
// runs from 0 to 1 over the visible part. Without AS_IT_IS the output is opaque whatever alpha the
// target holds.
constexpr const char* SCALE_UP_FS = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
#ifdef AS_IT_IS
void main() { o_color = texture(u_texture, v_uv); }
#else
void main() { o_color = vec4(texture(u_texture, v_uv).rgb, 1.0); }
#endif
)";

// Shared by the mesh, particle and overlay fallbacks, so each of their vertex stages has to write
// a vec4 v_color.
constexpr const char* FLAT_FS = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// One slot per kind; an empty one means the built-in source. Being a function's own static, the
// table is built on first use, whichever caller comes first.
std::array<std::optional<ShaderSource>, static_cast<size_t>(ProgramKind::COUNT)>& Overrides() {
    static std::array<std::optional<ShaderSource>, static_cast<size_t>(ProgramKind::COUNT)> o;
    return o;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators points out a
// kind added without a name.
const char* ProgramName(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::MESH:
            return "mesh";
        case ProgramKind::MESH_TEXTURED:
            return "mesh (textured)";
        case ProgramKind::PARTICLE:
            return "particle";
        case ProgramKind::PARTICLE_TEXTURED:
            return "particle (textured)";
        case ProgramKind::SKY:
            return "sky";
        case ProgramKind::OVERLAY:
            return "overlay";
        case ProgramKind::OVERLAY_TEXTURED:
            return "overlay (textured)";
        case ProgramKind::OVERLAY_DISTANCE:
            return "overlay (distance field)";
        case ProgramKind::SCALE_UP:
            return "scale-up";
        case ProgramKind::SCALE_UP_COPY:
            return "scale-up (alpha as it is)";
        case ProgramKind::COUNT:
            break;
    }
    return "?";
}

ShaderSource SourceFor(ProgramKind kind) {
    // An override replaces both stages as they are. No #define is put in front, so one for a
    // textured kind has to bring its own.
    if (auto& o = Overrides()[static_cast<size_t>(kind)]) return *o;
    // The define must precede the text it switches. Compile later puts the header before it, which
    // keeps #version first.
    const std::string textured = "#define TEXTURED 1\n";
    switch (kind) {
        case ProgramKind::MESH:
            return {MESH_VS, MESH_FS};
        case ProgramKind::MESH_TEXTURED:
            return {textured + MESH_VS, textured + MESH_FS};
        case ProgramKind::PARTICLE:
            return {PARTICLE_VS, PARTICLE_FS};
        case ProgramKind::PARTICLE_TEXTURED:
            return {textured + PARTICLE_VS, textured + PARTICLE_FS};
        case ProgramKind::SKY:
            return {SKY_VS, SKY_FS};
        case ProgramKind::OVERLAY:
            return {OVERLAY_VS, OVERLAY_FS};
        case ProgramKind::OVERLAY_TEXTURED:
            return {textured + OVERLAY_VS, textured + OVERLAY_FS};
        case ProgramKind::OVERLAY_DISTANCE:
            // The vertex stage has no variants by this define, so only the fragment stage gets it.
            return {OVERLAY_VS, std::string("#define DISTANCE_FIELD 1\n") + OVERLAY_FS};
        case ProgramKind::SCALE_UP:
            return {SCALE_UP_VS, SCALE_UP_FS};
        case ProgramKind::SCALE_UP_COPY:
            return {SCALE_UP_VS, std::string("#define AS_IT_IS 1\n") + SCALE_UP_FS};
        case ProgramKind::COUNT:
            break;
    }
    return {};
}

// Overrides are not looked at here, so a kind whose override fails to compile can still fall back.
ShaderSource FlatSourceFor(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::MESH:
        case ProgramKind::MESH_TEXTURED:
            return {MESH_FLAT_VS, FLAT_FS};
        case ProgramKind::PARTICLE:
        case ProgramKind::PARTICLE_TEXTURED:
            return {PARTICLE_FLAT_VS, FLAT_FS};
        case ProgramKind::SKY:
            return {SKY_FLAT_VS, SKY_FLAT_FS};
        case ProgramKind::OVERLAY:
        case ProgramKind::OVERLAY_TEXTURED:
        case ProgramKind::OVERLAY_DISTANCE:
            return {OVERLAY_FLAT_VS, FLAT_FS};
        case ProgramKind::SCALE_UP:
        case ProgramKind::SCALE_UP_COPY:
            return {};  // none: the renderer copies the target with a blit instead
        case ProgramKind::COUNT:
            break;
    }
    return {};
}

// Takes effect at the next Program::Build of this kind; a program already linked keeps its
// shaders. The index is not checked, so kind must be below COUNT.
void OverrideSource(ProgramKind kind, ShaderSource source) {
    Overrides()[static_cast<size_t>(kind)] = std::move(source);
}

// Programs built from an override keep it until they are built again.
void ClearOverrides() {
    for (auto& o : Overrides()) o.reset();
}

}  // namespace engine::gl
