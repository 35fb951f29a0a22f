#include "bench/scenes/StageBench.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace bench {

using namespace engine;

namespace {
constexpr int FAN_STEPS = 45;  // a 90 degree cone at one ray per 2 degrees: 46 rays, 45 triangles

GameObject* Shape(PrimitiveType type, Material* m, Vec3 pos, Vec3 scale) {
    GameObject* go = GameObject::Create("Piece");
    go->AddComponent<MeshFilter>()->mesh = Primitives::Get(type);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    return go;
}

void Quad(OverlayList& list, float x, float y, float w, float h, Vec4 uv, uint32_t color) {
    auto base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({{x, y}, {uv.x, uv.y}, color});
    list.vertices.push_back({{x + w, y}, {uv.z, uv.y}, color});
    list.vertices.push_back({{x + w, y + h}, {uv.z, uv.w}, color});
    list.vertices.push_back({{x, y + h}, {uv.x, uv.w}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

StageBench::StageBench(const StageBenchSize& size) : size_(size) {
    ground_.color = Color::Hex(0x9CCB6B);
    wall_[0].color = Color::Hex(0xE8D8B8);
    wall_[1].color = Color::Hex(0xC9694F);
    wall_[2].color = Color::Hex(0x6F8FAF);
    fan_.color = {1.f, 0.9f, 0.3f, 0.4f};
    fan_.blend = BlendMode::ALPHA;
    fan_.lit = false;
    fan_.doubleSided = true;
    spark_.blend = BlendMode::ADDITIVE;
    sky_.shader = MaterialShader::SKY;
    if (size.fullStage) RenderSettings::SetSkybox(&sky_);

    // The camera as the game's rig holds it: high behind the stage, 65 degrees down,
    // 40 degrees across on any screen shape.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    if (!size.fullStage) c->clearFlags = CameraClearFlags::SOLID_COLOR;
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
    c->fieldOfView = 2.f * std::atan(std::tan(40.f * math::DEG2RAD * 0.5f) / aspect) * math::RAD2DEG;
    Quat look = math::Euler(65, 0, 0);
    cam->transform().SetPositionAndRotation(look * Vec3(0, 0, -26), look);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 0.8f;
    sun->transform().SetRotation(math::Euler(50, -30, 0));

    if (size.fullStage) Shape(PrimitiveType::PLANE, &ground_, {0, 0, 0}, {2.4f, 1, 2.4f});
    // Boxes on a grid over the stage: walls, crates, pieces.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(size.boxes))));
    for (int i = 0; i < size.boxes; ++i) {
        float x = (static_cast<float>(i % side) / static_cast<float>(side - 1) - 0.5f) * 20.f;
        float z = (static_cast<float>(i / side) / static_cast<float>(side - 1) - 0.5f) * 20.f;
        float h = 0.6f + 0.4f * static_cast<float>(i % 3);
        Shape(PrimitiveType::BOX, &wall_[i % 3], {x, h * 0.5f, z}, {0.7f, h, 0.7f});
    }
    // Guards: a fan each; with the full stage a capsule body and a blob shadow too.
    for (int i = 0; i < size.cones; ++i) {
        float a = static_cast<float>(i) * 2.f * math::PI / static_cast<float>(std::max(size.cones, 1));
        Vec3 at(std::cos(a) * 6.f, 0, std::sin(a) * 6.f);
        GameObject* guard = GameObject::Create("Guard");
        guard->transform().SetPosition(at + Vec3(0, 1, 0));
        guard->transform().SetLocalScale({0.6f, 0.5f, 0.6f});
        if (size.fullStage) {
            guard->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::CAPSULE);
            guard->AddComponent<MeshRenderer>()->SetSharedMaterial(&wall_[1]);
            guard->AddComponent<BlobShadow>()->offset = {0, -0.98f, 0};
        }
        fans_.push_back(std::make_unique<Mesh>("View Mesh"));
        GameObject* fan = GameObject::Create("View", &guard->transform());
        fan->transform().SetLocalPosition({0, -0.9f, 0});
        fan->transform().SetLocalScale({1 / 0.6f, 1 / 0.5f, 1 / 0.6f});
        fan->transform().SetRotation(math::Euler(0, a * math::RAD2DEG + 90.f, 0));
        auto* filter = fan->AddComponent<MeshFilter>();
        filter->mesh = fans_.back().get();
        fanFilters_.push_back(filter);
        fan->AddComponent<MeshRenderer>()->SetSharedMaterial(&fan_);
    }
    // Effects: looping systems whose live particles add up to `particles`.
    const int systems = 3;
    for (int i = 0; i < systems; ++i) {
        GameObject* fx = GameObject::Create("Effect");
        fx->transform().SetPosition({-5.f + 5.f * static_cast<float>(i), 0.5f, 3.f});
        fx->transform().SetRotation(math::Euler(-90, 0, 0));
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->autoRandomSeed = false;
        ps->randomSeed = static_cast<uint32_t>(i + 1);
        ps->startLifetime = 1.f;
        ps->rateOverTime = static_cast<float>(size.particles) / systems;
        ps->startSpeed = Range(1.f, 3.f);
        ps->startSize = Range(0.2f, 0.5f);
        ps->gravityModifier = 0.3f;
        ps->maxParticles = size.particles;
        ps->colorOverLifetimeEnabled = true;
        ps->colorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
        fx->AddComponent<ParticleSystemRenderer>()->material = &spark_;
        ps->Simulate(1.f);  // already full
        ps->Play();
    }

    // The UI: panels and icons, then text runs from a glyph atlas.
    atlas_.Resize(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = atlas_.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = ((x / 8 + y / 8) % 2) ? 255 : 0;
        }
    float unit = static_cast<float>(Screen::width()) / 540.f;
    uint32_t panelColors[3] = {PackColor(1, 1, 1, 0.85f), PackColor(0.2f, 0.6f, 1, 1),
                               PackColor(1, 0.8f, 0.2f, 1)};
    for (int i = 0; i < size.overlayQuads; ++i) {
        float qx = static_cast<float>((i * 97) % 500) * unit, qy = static_cast<float>((i * 53) % 900) * unit;
        // Icons and buttons of 12 to 60 pixels on the 540-wide layout.
        float qs = (12.f + static_cast<float>(i % 5) * 12.f) * unit;
        Quad(overlay_, qx, qy, qs * 1.25f, qs, {0, 0, 1, 1}, panelColors[i % 3]);
    }
    overlay_.batches.push_back({nullptr, 0, static_cast<uint32_t>(overlay_.indices.size())});
    auto textStart = static_cast<uint32_t>(overlay_.indices.size());
    for (int t = 0; t < size.texts; ++t) {
        float tx = static_cast<float>((t * 131) % 380) * unit, ty = static_cast<float>((t * 71) % 920) * unit;
        for (int g = 0; g < size.glyphsPerText; ++g) {
            float u = static_cast<float>(g % 8) / 8.f, v = static_cast<float>(g / 8) / 8.f;
            Quad(overlay_, tx + static_cast<float>(g) * 11.f * unit, ty, 10.f * unit, 18.f * unit,
                 {u, v, u + 0.125f, v + 0.125f}, PackColor(0.15f, 0.15f, 0.2f, 1));
        }
    }
    OverlayBatch text{&atlas_, textStart, static_cast<uint32_t>(overlay_.indices.size()) - textStart};
    text.distanceField = true;
    overlay_.batches.push_back(text);
    overlay_.version = 1;
    Update(0.f);
}

StageBench::~StageBench() {
    // The fans belong to this object: the scene's filters must not keep them.
    for (auto& f : fanFilters_)
        if (f) f->mesh = nullptr;
}

void StageBench::Update(float t) {
    for (size_t i = 0; i < fans_.size(); ++i) {
        points_.assign(1, Vec3(0));
        triangles_.clear();
        for (int s = 0; s <= FAN_STEPS; ++s) {
            float a = (-45.f + 90.f * static_cast<float>(s) / FAN_STEPS) * math::DEG2RAD;
            // Rays that stop short where something blocks them, moving over time.
            float r = 4.f - 1.5f * std::max(0.f, std::sin(a * 3.f + t * 2.f + static_cast<float>(i)));
            points_.push_back({std::sin(a) * r, 0, std::cos(a) * r});
            if (s > 0) triangles_.insert(triangles_.end(), {0, s, s + 1});
        }
        Mesh& m = *fans_[i];
        m.Clear();
        m.SetVertices(points_);
        m.SetTriangles(triangles_);
        m.RecalculateNormals();
    }
}

}  // namespace bench
