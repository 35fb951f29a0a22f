#pragma once
// A particle system drawn inside the UI: a maskable UI graphic on the same object
// as a ParticleSystem. It keeps the system from drawing itself in the 3D view,
// advances it on real time (so it keeps moving behind the pause screen) and
// rebuilds its geometry every frame: one textured, coloured, possibly rotated quad
// per live particle, with texture-sheet frames chosen per particle.
//
// Positions are the system's (local simulation space) or brought from world space
// into this object's space, in canvas units; sizes are the particles' own.
//
// Sheet frames follow the UI's uvs (v up): frame 0 is the bottom-left tile and
// rows count upwards. A sheet switched on, or re-tiled, after set-up is counted
// again when next drawn.
//
// Placed on UI templates: "Prefabs/VFX/UIConfetti" (a burst each time its screen
// shows), "Prefabs/VFX/UISparkle" (a steady glitter).
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Image;
class Sprite;
class ParticleSystem;
class Transform;
}  // namespace engine

class UIParticleSystems : public engine::Graphic {
public:
    static constexpr const char* TYPE_NAME = "UIParticleSystems";

    // What the particles are drawn with; replaced at set-up by the main texture of
    // the particle renderer's material when it has one.
    engine::Image* particleTexture = nullptr;
    // Texture and uv rectangle, when there is no particleTexture.
    engine::Sprite* particleSprite = nullptr;
    // Restarts the system each time this object is switched on, so a burst plays
    // on every showing of its screen rather than only the first.
    bool playOnEnable = false;

    UIParticleSystems();

    // Set-up: false when there is no particle system on this object.
    bool Initialize();

    const engine::Image* mainTexture() const override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The uv rectangle of the whole image (uMin, vMin, uMax, vMax), as of set-up.
    engine::Vec4 uvRect() const { return _uv; }
    int sheetFrames() const { return _textureSheetAnimationFrames; }

protected:
    void OnPopulateMesh(engine::VertexHelper& vh, const engine::UIRect& rect) override;

private:
    // Counts the sheet's frames and the size of one from its tiling.
    void CountSheetFrames();
    engine::Vec4 FrameUv(const engine::Particle& p) const;
    float CurrentSize(const engine::Particle& p) const;

    engine::Transform* _transform = nullptr;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    std::vector<engine::Particle> _particles;
    engine::UIVertex _quad[4];
    engine::Vec4 _uv{0, 0, 0, 0};
    const engine::TextureSheetAnimation* _textureSheetAnimation = nullptr;
    int _textureSheetAnimationFrames = 0;
    engine::Vec2 _textureSheedAnimationFrameSize{0, 0};
    // The tiling the frames were counted from (a change is counted again).
    int countedTilesX_ = 0, countedTilesY_ = 0;
};
