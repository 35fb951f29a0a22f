// Pictures drawn offscreen and compared with the goldens in golden/ (see
// RenderFixture.h for how to regenerate them).
#include "RenderFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

using namespace engine;
using namespace rendertest;

namespace {

class RenderGolden : public RenderTest {
protected:
    Material ground, red, sky, cone, spark;

    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ground.color = Color::Hex(0x8FBF6A);
        red.color = Color::Hex(0xD9534F);
        sky.shader = MaterialShader::SKY;
        cone.color = {1.f, 0.85f, 0.2f, 0.45f};
        cone.blend = BlendMode::ALPHA;
        cone.lit = false;
        cone.doubleSided = true;
        spark.blend = BlendMode::ADDITIVE;
    }

    // A camera looking down at the origin from behind, as the game's rig does.
    void PlaceCamera(float pitch = 50.f, float distance = 9.f) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50.f;
        Quat q = math::Euler(pitch, 0, 0);
        go->transform().SetPositionAndRotation(q * Vec3(0, 0, -distance), q);
    }
    void PlaceLight() {
        GameObject* go = GameObject::Create("Sun");
        go->AddComponent<Light>()->intensity = 0.8f;
        go->transform().SetRotation(math::Euler(50, -30, 0));
    }
    GameObject* Shape(PrimitiveType type, Material* m, Vec3 pos, Vec3 scale = Vec3(1)) {
        GameObject* go = GameObject::Create("Shape");
        go->AddComponent<MeshFilter>()->mesh = Primitives::Get(type);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        return go;
    }
};

TEST_F(RenderGolden, LitBoxWithItsShadow) {
    PlaceCamera();
    PlaceLight();
    RenderSettings::SetSkybox(&sky);
    Shape(PrimitiveType::PLANE, &ground, {0, 0, 0});
    GameObject* box = Shape(PrimitiveType::BOX, &red, {0, 0.5f, 0});
    box->transform().SetRotation(math::Euler(0, 30, 0));
    auto* blob = box->AddComponent<BlobShadow>();
    blob->radius = 1.1f;
    blob->opacity = 0.6f;
    blob->offset = {0, -0.49f, 0};
    ExpectGolden(Frame(), "lit_box_shadow");
}

TEST_F(RenderGolden, TranslucentFan) {
    PlaceCamera(70.f, 8.f);
    PlaceLight();
    Shape(PrimitiveType::PLANE, &ground, {0, 0, 0});
    Shape(PrimitiveType::BOX, &red, {1.2f, 0.5f, 1.5f});
    // A vision cone as the guards build it: origin, then ray ends left to right.
    Mesh fan("View Mesh");
    std::vector<Vec3> v{{0, 0, 0}};
    std::vector<int> tris;
    const int steps = 45;
    for (int i = 0; i <= steps; ++i) {
        float a = (-45.f + 90.f * static_cast<float>(i) / steps) * math::DEG2RAD;
        float r = (i > 28 && i < 36) ? 2.0f : 3.5f;  // a few rays stopped by the box
        v.push_back({std::sin(a) * r, 0, std::cos(a) * r});
        if (i > 0) tris.insert(tris.end(), {0, i, i + 1});
    }
    fan.SetVertices(v);
    fan.SetTriangles(tris);
    fan.RecalculateNormals();
    GameObject* guard = GameObject::Create("Guard");
    guard->transform().SetPosition({-1.f, 0.05f, -1.5f});
    guard->AddComponent<MeshFilter>()->mesh = &fan;
    guard->AddComponent<MeshRenderer>()->SetSharedMaterial(&cone);
    ExpectGolden(Frame(), "translucent_fan");
}

TEST_F(RenderGolden, SkyGradient) {
    PlaceCamera(-10.f, 1.f);  // looking slightly up: mostly sky, a sliver of ground colour
    PlaceLight();
    sky.sky.sunDirection = glm::normalize(Vec3(0.2f, 0.35f, 1.f));
    sky.sky.sunSize = 0.0008f;
    RenderSettings::SetSkybox(&sky);
    ExpectGolden(Frame(), "sky_gradient");
}

TEST_F(RenderGolden, ParticleBurstAtFixedTimeAndSeed) {
    PlaceCamera(30.f, 6.f);
    PlaceLight();
    RenderSettings::SetSkybox(&sky);
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform().SetPosition({0, 0.5f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->autoRandomSeed = false;
    ps->randomSeed = 1234;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0.f, 40, 1, 0.01f}};
    ps->startLifetime = Range(0.8f, 1.2f);
    ps->startSpeed = Range(2.f, 4.f);
    ps->startSize = Range(0.15f, 0.35f);
    ps->startColor = ColorRange(Color::Hex(0xFFD040), Color::Hex(0xFF6020));
    ps->gravityModifier = 0.5f;
    ps->shape.shape = ParticleShapeType::HEMISPHERE;
    ps->shape.radius = 0.2f;
    ps->shape.rotation = {-90, 0, 0};  // the half sphere opens upwards
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
    fx->AddComponent<ParticleSystemRenderer>()->material = &spark;
    ps->Simulate(0.4f);
    ExpectGolden(Frame(), "particle_burst");
    EXPECT_EQ(renderer->stats().particles, 40);
}

// The sky is left out only where the ground covers the whole view, and then the
// picture is the one drawn with it: the same ground as a mesh the cover test does
// not know draws the sky behind it.
TEST_F(RenderGolden, SkyIsLeftOutOnlyWhenTheGroundCoversTheView) {
    struct Case {
        const char* name;
        float pitch, distance;
        PrimitiveType type;
        Vec3 scale;
        float farClip;
        bool covered;
        bool partly = false;  // the sky drawn over part of the picture only
    };
    const Case cases[] = {
        {"box ground", 60, 9, PrimitiveType::BOX, {60, 1, 60}, 1000, true},
        {"cylinder ground", 60, 9, PrimitiveType::CYLINDER, {60, 0.5f, 60}, 1000, true},
        {"plane ground", 60, 9, PrimitiveType::PLANE, {6, 1, 6}, 1000, true},
        {"horizon in view", 10, 9, PrimitiveType::BOX, {60, 1, 60}, 1000, false, true},
        // The sky all round it, the ground in the middle: only the cells it leaves.
        {"ground too small", 60, 9, PrimitiveType::BOX, {7, 1, 7}, 1000, false, true},
        {"seen from below", -60, 9, PrimitiveType::PLANE, {6, 1, 6}, 1000, false},
        {"beyond the far plane", 60, 9, PrimitiveType::BOX, {60, 1, 60}, 8, false, true},
    };
    std::unique_ptr<Mesh> unknown[9];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Current()->Clear();
        PlaceCamera(c.pitch, c.distance);
        Camera::main()->farClipPlane = c.farClip;
        PlaceLight();
        RenderSettings::SetSkybox(&sky);
        Shape(PrimitiveType::BOX, &red, {0, 0.5f, 0});
        float top = c.type == PrimitiveType::PLANE ? 0.f : -0.5f * c.scale.y;
        GameObject* floor = Shape(c.type, &ground, {0, top, 0}, c.scale);
        Image fast = Frame();
        EXPECT_EQ(renderer->stats().skyCovered, c.covered);
        if (!c.covered) {
            EXPECT_GT(renderer->stats().skyPixels, 0);
            EXPECT_EQ(renderer->stats().skyPixels < WIDTH * HEIGHT, c.partly);
        }
        auto& copy = unknown[static_cast<size_t>(c.type)];
        if (!copy) copy = std::make_unique<Mesh>(*Primitives::Get(c.type));
        floor->GetComponent<MeshFilter>()->mesh = copy.get();
        Image full = Frame();
        EXPECT_FALSE(renderer->stats().skyCovered);
        EXPECT_EQ(Compare(fast, full, 0).differing, 0);
    }
}

}  // namespace

namespace {

// The island as the stages build it: a wide ground (a flat cylinder), a cone under
// it flush with its rim, a floor on it, trunks of the ground's own mesh near the
// camera. What the ground hides is not drawn, the ground is drawn after what stands
// on it, and the picture is the one drawn without either, and the one drawn with the
// floor's rectangle cut out of the ground's top.
TEST_F(RenderGolden, WhatTheGroundHidesIsNotDrawnAndItIsDrawnLast) {
    struct Case {
        const char* name;
        PrimitiveType type;
        Vec3 position, scale;
        bool hidden;
    };
    const Case cases[] = {
        {"cone under the ground, flush with its rim", PrimitiveType::CONE, {0, -1.5f, 0}, {20, 2, 20}, true},
        {"box under the ground", PrimitiveType::BOX, {0, -1.4f, 0}, {3, 1, 3}, true},
        {"box through the ground", PrimitiveType::BOX, {4.5f, -0.4f, -1}, {1, 1, 1}, false},
        {"sphere under the ground's rim, out beyond it",
         PrimitiveType::SPHERE,
         {0, -1.2f, -10.6f},
         {1.4f, 1.4f, 1.4f},
         false},
        {"box under the ground, seen past its near rim", PrimitiveType::BOX, {0, -3, -13}, {2, 2, 2}, false},
    };
    auto frameWithCounts = [&] {
        renderer->SetCountFragments(true);
        Image image = Frame();
        renderer->SetCountFragments(false);
        return image;
    };
    std::unique_ptr<Mesh> unknownGround = std::make_unique<Mesh>(*Primitives::Get(PrimitiveType::CYLINDER));
    // The floor's rectangle, 5 cm in, in the ground's own units (it is 20 across).
    const Vec2 floorRect[4] = {{-3.45f / 20, -2.45f / 20},
                               {3.45f / 20, -2.45f / 20},
                               {3.45f / 20, 4.45f / 20},
                               {-3.45f / 20, 4.45f / 20}};
    std::unique_ptr<Mesh> cutGround = Primitives::CylinderWithHole(floorRect);
    ASSERT_NE(cutGround, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Current()->Clear();
        PlaceCamera(50, 12);
        PlaceLight();
        GameObject* groundObject = Shape(PrimitiveType::CYLINDER, &ground, {0, -0.5f, 0}, {20, 0.5f, 20});
        Shape(PrimitiveType::BOX, &red, {0, 0.05f, 1}, {7, 0.1f, 7});  // a floor on the ground
        for (float x : {-2.f, 2.f})
            Shape(PrimitiveType::CYLINDER, &ground, {x, 0.5f, -3}, {0.3f, 0.5f, 0.3f});
        Shape(c.type, &red, c.position, c.scale);
        Image culled = frameWithCounts();
        const RenderStats& s = renderer->stats();
        EXPECT_EQ(s.hidden, c.hidden ? 1 : 0);
        if (s.fragmentsCounted) {
            // Every pixel is ground, floor, trunk or the shape: each shaded once, not the
            // ground first and the floor over it.
            EXPECT_LT(s.passFragments[static_cast<size_t>(FramePass::OPAQUE)], WIDTH * HEIGHT * 103 / 100);
        }
        // The ground's top cut away under the floor, still hiding as the whole cylinder:
        // what it hides and the picture stay as they were.
        auto* filter = groundObject->GetComponent<MeshFilter>();
        filter->mesh = cutGround.get();
        filter->occluder = Primitives::Get(PrimitiveType::CYLINDER);
        Image cut = Frame();
        EXPECT_EQ(renderer->stats().hidden, c.hidden ? 1 : 0);
        EXPECT_EQ(Compare(culled, cut, 0).differing, 0);
        filter->occluder = nullptr;
        filter->mesh = unknownGround.get();  // hides nothing, drawn in place
        Image full = Frame();
        EXPECT_EQ(renderer->stats().hidden, 0);
        EXPECT_EQ(Compare(culled, full, 0).differing, 0);
    }
}

}  // namespace

namespace {

// A frame that keeps the depth of the one before (a software rasteriser's default)
// draws what one that clears it draws, frame after frame: a box moving over the
// horizon (so pixels go from box to sky and back), a render scale changed on the
// way (another target: cleared), soft particles reading the depth, and a frame
// without the sky (cleared too).
TEST_F(RenderGolden, KeptDepthDrawsWhatAClearedDepthDraws) {
    // The ground, the horizon across the picture, and a box standing on the ground.
    auto scene = [&] {
        Scene::Current()->Clear();
        PlaceCamera(8, 9);
        PlaceLight();
        RenderSettings::SetSkybox(&sky);
        Shape(PrimitiveType::BOX, &ground, {0, -0.5f, 6}, {30, 1, 30});
        return Shape(PrimitiveType::BOX, &red, {-3, 1, 0}, {1, 2.5f, 1});
    };
    auto run = [&](bool reuse, std::vector<bool>* kept) {
        renderer->SetReuseDepth(reuse);
        GameObject* box = scene();
        GameObject* fx = GameObject::Create("Puff");
        fx->transform().SetPosition({1, 0.6f, -0.4f});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startSize = 1.5f;
        ps->shape.shape = ParticleShapeType::POINT;
        Material soft;
        soft.softParticles = 1.f;
        fx->AddComponent<ParticleSystemRenderer>()->material = &soft;
        ps->Emit(1);
        std::vector<Image> frames;
        for (int i = 0; i < 8; ++i) {
            box->transform().SetPosition({-3 + i * 0.8f, 1.f + (i % 2) * 1.5f, 0});
            if (i == 3) Screen::SetResolution(WIDTH * 3 / 4, HEIGHT * 3 / 4, false);
            if (i == 5) {
                Screen::ResetResolution();
                Camera::main()->depthTextureMode = DepthTextureMode::DEPTH;
            }
            if (i == 7) Camera::main()->clearFlags = CameraClearFlags::SOLID_COLOR;
            frames.push_back(Frame());
            if (kept) kept->push_back(renderer->stats().depthKept);
        }
        Screen::ResetResolution();
        return frames;
    };
    std::vector<bool> kept;
    std::vector<Image> reused = run(true, &kept);
    std::vector<Image> cleared = run(false, nullptr);
    // Kept from the second frame on, except on a new target (3: the render scale's,
    // 5: a full-size one for the depth texture) and without the sky (7).
    const std::vector<bool> expected = {false, true, true, false, true, false, true, false};
    EXPECT_EQ(kept, expected);
    for (size_t i = 0; i < reused.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ImageDiff d = Compare(reused[i], cleared[i], 2);
        EXPECT_LE(d.differing, 2) << "largest difference " << d.maxDelta;
    }

    // A renderer made after one that left the context in an odd frame's depth range
    // sets its own: the depth state belongs to the context, not to the renderer.
    scene();
    renderer->SetReuseDepth(true);
    Image first = Frame();
    Frame();
    ASSERT_TRUE(renderer->stats().depthKept);
    auto fresh = std::make_unique<Renderer>();
    renderer = fresh.get();
    engine.SetRenderer(std::move(fresh));
    renderer->SetReuseDepth(false);
    EXPECT_LE(Compare(first, Frame(), 2).differing, 2);
}

}  // namespace
