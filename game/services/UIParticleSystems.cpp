#include "game/services/UIParticleSystems.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"

using engine::Particle;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;
using engine::SheetMode;
using engine::UIVertex;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

ENGINE_REGISTER_COMPONENT(UIParticleSystems, r) {
    engine::RegisterGraphicFields(r);
    r.Field("particleTexture", &UIParticleSystems::particleTexture)
        .Field("particleSprite", &UIParticleSystems::particleSprite)
        .Field("playOnEnable", &UIParticleSystems::playOnEnable);
}

namespace {

constexpr float DEG_TO_RAD = 0.0174532924f;

// One material for every UI-drawn system: it makes the renderer draw nothing, and
// being shared and never freed it cannot dangle in a renderer that outlives us.
engine::Material* HiddenMaterial() {
    static engine::Material* hidden = [] {
        auto* m = new engine::Material();
        m->name = "UI/Particles/Hidden";
        m->shader = engine::MaterialShader::HIDDEN;
        return m;
    }();
    return hidden;
}

}  // namespace

UIParticleSystems::UIParticleSystems() {
    // Particles drift over buttons; they must not take the taps meant for them.
    SetRaycastTarget(false);
}

void UIParticleSystems::Awake() {
    Graphic::Awake();
    if (!Initialize()) SetEnabled(false);
}

bool UIParticleSystems::Initialize() {
    if (!_transform) _transform = &transform();
    ParticleSystemRenderer* renderer = GetComponent<ParticleSystemRenderer>();
    if (!_particleSystem) {
        _particleSystem = GetComponent<ParticleSystem>();
        if (!_particleSystem) return false;
        if (!renderer) renderer = gameObject().AddComponent<ParticleSystemRenderer>();
        if (engine::Material* m = renderer->sharedMaterial(); m && m->mainTexture)
            particleTexture = m->mainTexture;
        _particleSystem->scalingMode = engine::ScalingMode::LOCAL;
        _particles.clear();
        renderer->SetSharedMaterial(HiddenMaterial());
    } else {
        if (!renderer) renderer = gameObject().AddComponent<ParticleSystemRenderer>();
        if (!renderer->sharedMaterial()) renderer->SetSharedMaterial(HiddenMaterial());
    }
    if (_particles.empty())
        _particles.resize(static_cast<size_t>(std::max(_particleSystem->maxParticles, 0)));
    if (particleTexture)
        _uv = {0, 0, 1, 1};
    else if (particleSprite)
        _uv = particleSprite->uv();
    _textureSheetAnimation = &_particleSystem->textureSheetAnimation;
    _textureSheetAnimationFrames = 0;
    _textureSheedAnimationFrameSize = {0, 0};
    countedTilesX_ = countedTilesY_ = 0;
    if (_textureSheetAnimation->enabled) CountSheetFrames();
    return true;
}

void UIParticleSystems::CountSheetFrames() {
    // A tiling of zero or less reads as one tile, so the frame count is never 0.
    int across = std::max(_textureSheetAnimation->tilesX, 1);
    int down = std::max(_textureSheetAnimation->tilesY, 1);
    countedTilesX_ = _textureSheetAnimation->tilesX;
    countedTilesY_ = _textureSheetAnimation->tilesY;
    _textureSheetAnimationFrames = across * down;
    _textureSheedAnimationFrameSize = {1.f / static_cast<float>(across), 1.f / static_cast<float>(down)};
}

const engine::Image* UIParticleSystems::mainTexture() const {
    if (particleTexture) return particleTexture;
    if (particleSprite) return particleSprite->texture;
    return nullptr;
}

void UIParticleSystems::OnEnable() {
    Graphic::OnEnable();
    if (!playOnEnable || !_particleSystem) return;
    _particleSystem->Stop(false, true);
    _particleSystem->Play(false);
}

void UIParticleSystems::Update() {
    if (!_particleSystem) return;
    _particleSystem->Simulate(engine::Time::unscaledDeltaTime(), false, false);
    SetAllDirty();
}

float UIParticleSystems::CurrentSize(const Particle& p) const {
    // The particle's own size: the object's scale already applies to the whole graphic.
    float s = p.startSize;
    if (_particleSystem->sizeOverLifetimeEnabled)
        s *= _particleSystem->sizeOverLifetime.Evaluate(p.normalizedAge());
    return s;
}

Vec4 UIParticleSystems::FrameUv(const Particle& p) const {
    const engine::TextureSheetAnimation& sheet = *_textureSheetAnimation;
    int across = std::max(sheet.tilesX, 1);
    float progress = (1.f - p.remainingLifetime / p.startLifetime) * sheet.cycleCount;
    progress -= std::floor(progress);
    int frame = 0;
    if (sheet.mode == SheetMode::WHOLE_SHEET)
        frame = static_cast<int>(std::floor(progress * static_cast<float>(_textureSheetAnimationFrames)));
    else if (sheet.mode == SheetMode::SINGLE_ROW)
        frame = static_cast<int>(std::floor(progress * static_cast<float>(across))) + sheet.rowIndex * across;
    frame %= _textureSheetAnimationFrames;
    if (frame < 0) frame += _textureSheetAnimationFrames;
    Vec2 size = _textureSheedAnimationFrameSize;
    float uMin = static_cast<float>(frame % across) * size.x;
    float vMin = static_cast<float>(frame / across) * size.y;
    return {uMin, vMin, uMin + size.x, vMin + size.y};
}

void UIParticleSystems::OnPopulateMesh(engine::VertexHelper& vh, const engine::UIRect&) {
    vh.Clear();
    if (!gameObject().activeInHierarchy() || !_particleSystem) return;
    ParticleSystem& ps = *_particleSystem;
    int n = ps.GetParticles(_particles.data(), static_cast<int>(_particles.size()));
    bool sheet = _textureSheetAnimation && _textureSheetAnimation->enabled;
    if (sheet && (_textureSheetAnimationFrames == 0 || _textureSheetAnimation->tilesX != countedTilesX_ ||
                  _textureSheetAnimation->tilesY != countedTilesY_))
        CountSheetFrames();
    bool local = ps.simulationSpace == engine::SimulationSpace::LOCAL;
    float canvasScale = canvas() ? canvas()->scaleFactor() : 1.f;
    for (int i = 0; i < n; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        Vec3 at = local ? p.position : _transform->InverseTransformPoint(p.position);
        Vec2 pos(at.x, at.y);
        float r = -p.rotation * DEG_TO_RAD;
        engine::Color color = ps.GetCurrentColor(p);
        float h = 0.5f * CurrentSize(p);
        if (ps.scalingMode == engine::ScalingMode::SHAPE && canvasScale > 0) pos /= canvasScale;
        Vec4 uv = sheet ? FrameUv(p) : _uv;

        for (UIVertex& v : _quad) {
            v = UIVertex::Default();
            v.color = color;
        }
        _quad[0].uv = {uv.x, uv.y};
        _quad[1].uv = {uv.x, uv.w};
        _quad[2].uv = {uv.z, uv.w};
        _quad[3].uv = {uv.z, uv.y};
        if (r == 0) {
            Vec2 a = pos - Vec2(h, h), b = pos + Vec2(h, h);
            _quad[0].position = {a.x, a.y, 0};
            _quad[1].position = {a.x, b.y, 0};
            _quad[2].position = {b.x, b.y, 0};
            _quad[3].position = {b.x, a.y, 0};
        } else {
            // up is right turned a quarter: (cos(r + 90), sin(r + 90)) = (-sin r, cos r).
            float cr = std::cos(r), sr = std::sin(r);
            Vec2 right = Vec2(cr, sr) * h;
            Vec2 up = Vec2(-sr, cr) * h;
            Vec2 corner[4] = {pos - right - up, pos - right + up, pos + right + up, pos + right - up};
            for (int k = 0; k < 4; ++k) _quad[k].position = {corner[k].x, corner[k].y, 0};
        }
        vh.AddUIVertexQuad(_quad);
    }
}
