#pragma once
// How a surface is drawn: colour, texture, blending, lighting, emission. Loaded
// from "Materials/<name>.json" (see docs/render.md for the format) or made in code.
//
// Materials loaded from files are shared by every renderer that uses them. To
// change one renderer's look only (fade one roof), ask the renderer for its own
// instance: MeshRenderer::material() copies the shared material on first use.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"

namespace engine {

class Image;

enum class BlendMode {
    OPAQUE,    // no blending, writes depth, drawn front to back
    ALPHA,     // straight alpha blending, drawn back to front after the opaque pass
    FADE,      // opaque while colour alpha is 1, alpha-blended below that (fading roofs)
    ADDITIVE,  // adds colour times alpha (glows, sparks)
};

// How a texture is sampled between its texels.
enum class TextureFilter {
    LINEAR,   // blends the four nearest texels
    NEAREST,  // takes the nearest: for textures drawn at about a texel a pixel whose
              // texels change smoothly, where it looks the same and, on a software
              // rasteriser, costs a fraction of the blend
};

enum class MaterialShader {
    STANDARD,  // lit or unlit surface
    SKY,       // the scene's sky: vertical gradient with a sun glow
    HIDDEN,    // draws nothing (a particle system drawn by the UI instead)
};

// The sky's look, for MaterialShader::SKY.
struct SkyParams {
    Color top{0.30f, 0.55f, 0.95f};
    Color horizon{0.80f, 0.90f, 1.00f};
    Color bottom{0.55f, 0.60f, 0.65f};
    float topExponent = 0.6f;     // how fast the horizon colour gives way upwards
    float bottomExponent = 0.5f;  // and downwards
    Color sunColor{1.0f, 0.95f, 0.8f};
    float sunSize = 0.0015f;        // disc size as 1 - cos(angular radius)
    float sunGlow = 24.f;           // glow sharpness (higher: tighter)
    float sunGlowStrength = 0.35f;  // glow brightness
    // Towards the sun; zero: opposite the directional light.
    Vec3 sunDirection{0, 0, 0};
};

class Material : public Asset {
public:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    MaterialShader shader = MaterialShader::STANDARD;
    Color color = Color::White();
    Image* mainTexture = nullptr;  // none: plain colour
    Vec2 textureScale{1, 1};       // tiling; other than 1 repeats the texture
    Vec2 textureOffset{0, 0};
    TextureFilter filter = TextureFilter::LINEAR;
    BlendMode blend = BlendMode::OPAQUE;
    bool lit = true;
    Vec3 emission{0, 0, 0};  // added after lighting
    bool doubleSided = false;
    // Particles only: world units over which they fade into opaque geometry, when
    // the camera keeps a depth texture. 0: hard edges.
    float softParticles = 0.f;
    SkyParams sky;

    // Colour accessors the tween engine and animation clips use.
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Drawn in the transparent pass (depends on the blend mode and, for FADE, alpha).
    bool IsTransparent() const;
    // Materials are read every frame, so a change shows in the next frame.
    std::unique_ptr<Material> Clone() const { return std::make_unique<Material>(*this); }

    // Magenta, unlit: what a renderer with a missing material draws.
    static Material* Placeholder();
    // Opaque white, lit: what a renderer made in code draws before it gets one.
    static Material* Default();
};

// The magenta image a missing texture is replaced with.
Image* PlaceholderTexture();

}  // namespace engine
