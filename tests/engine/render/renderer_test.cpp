// What the renderer does with odd input and with the engine's other parts:
// placeholders, shader fallback, lost context, zero-size windows, render scale,
// material instances, batching, the overlay and screenshots.
#include <filesystem>

#include "RenderFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/GlDriverWarmUp.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/ShaderSources.h"

using namespace engine;
using namespace rendertest;

namespace {

class Rendering : public RenderTest {
protected:
    Material blue;
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        blue.color = {0.1f, 0.2f, 0.9f, 1.f};
        blue.lit = false;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SOLID_COLOR;
        c->backgroundColor = Color::Black();
        cam->transform().SetPosition({0, 0, -5});
    }
    // A unit box straight ahead, filling the middle of the picture.
    MeshRenderer* Box(Material* m, Vec3 pos = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Box");
        go->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::BOX);
        auto* r = go->AddComponent<MeshRenderer>();
        if (m) r->SetSharedMaterial(m);
        go->transform().SetPosition(pos);
        return r;
    }
    const uint8_t* Centre(const Image& img) { return At(img, img.width() / 2, img.height() / 2); }
};

TEST_F(Rendering, MissingMaterialOrMeshDrawsMagentaWithOneWarning) {
    MeshRenderer* noMaterial = Box(nullptr);
    Image img = Frame();
    EXPECT_TRUE(Near(Centre(img), 255, 0, 255)) << int(Centre(img)[0]) << "," << int(Centre(img)[1]);
    Frame();
    EXPECT_EQ(log.Count(LogLevel::WARNING, "has no material"), 1);

    Destroy(&noMaterial->gameObject());
    GameObject* go = GameObject::Create("NoMesh");
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(&blue);
    img = Frame();
    Frame();
    EXPECT_TRUE(Near(Centre(img), 255, 0, 255));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "has no mesh"), 1);
}

TEST_F(Rendering, MissingSpriteDrawsMagenta) {
    GameObject* go = GameObject::Create("Icon");
    go->AddComponent<SpriteRenderer>()->size = {2, 2};
    Image img = Frame();
    EXPECT_TRUE(Near(Centre(img), 255, 0, 255));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "has no sprite"), 1);
}

TEST_F(Rendering, ShaderThatFailsToCompileFallsBackToFlat) {
    expectErrors = true;
    gl::OverrideSource(gl::ProgramKind::MESH, {"this is not GLSL", "neither is this"});
    auto r = std::make_unique<Renderer>();
    renderer = r.get();
    engine.SetRenderer(std::move(r));
    Material lit = blue;
    lit.lit = true;  // flat ignores lighting: the plain colour shows
    Box(&lit);
    Image img = Frame();
    EXPECT_EQ(log.Count(LogLevel::ERROR, "shader \"mesh\" failed"), 1);
    EXPECT_TRUE(Near(Centre(img), 26, 51, 230, 6));
}

TEST_F(Rendering, SurvivesALostContextAndDrawsAgainAfter) {
    Box(&blue);
    Image before = Frame();
    ASSERT_TRUE(SharedWindow()->RecreateContext());
    Image after = Frame();
    EXPECT_EQ(Compare(before, after, 2).differing, 0);
    // A renderer told of a loss but given no new context draws nothing, quietly.
    renderer->OnContextLost();
    SharedWindow()->ReleaseCurrent();
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(renderer->ready());
    SharedWindow()->MakeCurrent();
    Image again = Frame();
    EXPECT_EQ(Compare(before, again, 2).differing, 0);
}

TEST_F(Rendering, WindowOfZeroSizeIsSkipped) {
    Box(&blue);
    Screen::SetDrawableSize(0, 0, 0, 0, 96);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    Screen::SetDrawableSize(WIDTH, HEIGHT, WIDTH, HEIGHT, 96);
    EXPECT_TRUE(Near(Centre(Frame()), 26, 51, 230, 6));
}

TEST_F(Rendering, LowerResolutionIsScaledUpToTheWindow) {
    Box(&blue);
    Image full = Frame();
    Screen::SetResolution(WIDTH / 2, HEIGHT / 2, false);
    EXPECT_EQ(Screen::width(), WIDTH / 2);
    Image half = Frame();
    ASSERT_EQ(half.width(), WIDTH);
    // Same picture, softer edges: only pixels along the box's outline differ.
    ImageDiff d = Compare(full, half, 40);
    EXPECT_GT(d.differing, 0);
    EXPECT_LT(d.differing, WIDTH * HEIGHT / 20);
    EXPECT_TRUE(Near(Centre(half), 26, 51, 230, 6));
}

TEST_F(Rendering, ScaledUpPictureKeepsItsPlaceAtEveryScale) {
    // A box up and to the left of the centre: a flipped or shifted scale-up shows.
    Material red;
    red.color = {0.9f, 0.1f, 0.1f, 1.f};
    red.lit = false;
    Box(&red, {-1.2f, 1.6f, 0});
    Image full = Frame();
    for (int den : {2, 4}) {
        Screen::SetResolution(WIDTH / den, HEIGHT / den, false);
        Image scaled = Frame();
        ASSERT_EQ(scaled.width(), WIDTH);
        ImageDiff d = Compare(full, scaled, 40);
        EXPECT_LT(d.differing, WIDTH * HEIGHT / 12) << "1/" << den;
    }
    Screen::SetResolution(WIDTH * 3 / 4, HEIGHT * 3 / 4, false);  // not a whole fraction
    EXPECT_LT(Compare(full, Frame(), 40).differing, WIDTH * HEIGHT / 12);
}

TEST_F(Rendering, WindowWithoutDepthDrawsTheSamePicturesAndFollowsTheScale) {
    // A near box half over a far one: drawn front to back, the far one would
    // paint over the near one wherever no depth test stopped it.
    Material red;
    red.color = {0.9f, 0.1f, 0.1f, 1.f};
    red.lit = false;
    Box(&blue, {-0.3f, -0.3f, -1.f});
    Box(&red, {0.3f, 0.3f, 1.f});
    auto scale = [](int percent) {
        Screen::SetResolution(WIDTH * percent / 100, HEIGHT * percent / 100, false);
    };
    Image full = Frame();
    scale(75);
    Image scaled = Frame();
    scale(100);

    Window* w = SharedWindow();
    struct Restore {
        Window* w;
        ~Restore() { w->SetDepthBuffer(true); }
    } restore{w};
    int lost = 0, restored = 0;
    int listener = WindowEvents::Subscribe([&](const WindowEvent& e) {
        lost += e.type == WindowEventType::CONTEXT_LOST;
        restored += e.type == WindowEventType::CONTEXT_RESTORED;
    });
    ASSERT_TRUE(w->SetDepthBuffer(false));
    WindowEvents::Unsubscribe(listener);
    EXPECT_FALSE(w->depthBuffer());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(w->width(), WIDTH);
    EXPECT_EQ(w->height(), HEIGHT);
    EXPECT_EQ(Compare(full, Frame(), 0).differing, 0) << "full size, through the scene target";
    scale(75);
    EXPECT_EQ(Compare(scaled, Frame(), 0).differing, 0) << "scaled";

    // The shell gives the window what the renderer asks for after each frame.
    renderer->SetDepthlessWindowWhenScaled(true);
    MainLoop::MatchWindowDepth(engine, *w);
    EXPECT_FALSE(w->depthBuffer()) << "scaled: no depth wanted";
    scale(100);
    MainLoop::MatchWindowDepth(engine, *w);
    EXPECT_TRUE(w->depthBuffer()) << "full size: drawn straight into the window again";
    EXPECT_EQ(Compare(full, Frame(), 0).differing, 0);
    scale(50);
    renderer->SetDepthlessWindowWhenScaled(false);
    MainLoop::MatchWindowDepth(engine, *w);
    EXPECT_TRUE(w->depthBuffer()) << "switched off: the window keeps its depth";
}

TEST_F(Rendering, FragmentsAreCountedPerPassAndPassesCanBeLeftOut) {
    // A box of its own mesh: not one the renderer knows to hide what is behind it.
    Mesh boxCopy = *Primitives::Get(PrimitiveType::BOX);
    Box(&blue)->gameObject().GetComponent<MeshFilter>()->mesh = &boxCopy;
    Material red;  // the hidden box's below: drawn until the test ends
    red.color = {0.9f, 0.1f, 0.1f, 1.f};
    red.lit = false;
    Image drawn = Frame();
    renderer->SetCountFragments(true);
    Frame();
    const RenderStats& s = renderer->stats();
    if (!s.fragmentsCounted) GTEST_SKIP() << "no sample counts on this GL";
    auto of = [&](FramePass p) { return s.passFragments[static_cast<size_t>(p)]; };
    // The box's front face: the blue pixels of the picture.
    uint64_t blue = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) blue += Near(At(drawn, x, y), 26, 51, 230, 6) ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(of(FramePass::OPAQUE)), static_cast<double>(blue), blue * 0.05 + 8);
    EXPECT_EQ(of(FramePass::TRANSPARENT), 0u);
    EXPECT_EQ(of(FramePass::SCALE_UP), 0u) << "no scale-up at full resolution";
    if (s.shadedCounted) {
        // A smaller box right behind: drawn after the near one (near to far), every
        // fragment of it fails the depth test. Written stays, shaded grows.
        const uint64_t written = of(FramePass::OPAQUE),
                       shaded = s.passShaded[static_cast<size_t>(FramePass::OPAQUE)];
        EXPECT_GE(shaded, written);
        Box(&red, {0, 0, 2})->transform().SetLocalScale(Vec3(0.8f));
        Frame();
        EXPECT_NEAR(static_cast<double>(of(FramePass::OPAQUE)), static_cast<double>(written), 8);
        EXPECT_GT(s.passShaded[static_cast<size_t>(FramePass::OPAQUE)], shaded + blue / 4)
            << "the hidden box's fragments ran too";
    }

    Screen::SetResolution(WIDTH / 2, HEIGHT / 2, false);
    Frame();
    EXPECT_EQ(renderer->stats().passFragments[static_cast<size_t>(FramePass::SCALE_UP)],
              static_cast<uint64_t>(WIDTH * HEIGHT))
        << "one fragment per window pixel";
    Screen::SetResolution(WIDTH, HEIGHT, false);

    renderer->SetSkippedPasses(1u << static_cast<unsigned>(FramePass::OPAQUE));
    Image without = Frame();
    EXPECT_EQ(renderer->stats().passFragments[static_cast<size_t>(FramePass::OPAQUE)], 0u);
    EXPECT_TRUE(Near(Centre(without), 0, 0, 0, 4)) << "the box left out";
    renderer->SetSkippedPasses(0);
    renderer->SetCountFragments(false);
    EXPECT_TRUE(Near(Centre(Frame()), 26, 51, 230, 6));
}

TEST_F(Rendering, MaterialInstanceChangesOnlyItsRenderer) {
    Material shared = blue;
    shared.blend = BlendMode::FADE;
    MeshRenderer* left = Box(&shared, {-1.5f, 0, 0});
    MeshRenderer* right = Box(&shared, {1.5f, 0, 0});
    left->material()->SetAlpha(0.f);
    EXPECT_EQ(shared.alpha(), 1.f);
    EXPECT_EQ(right->drawnMaterial(0), &shared);
    Image img = Frame();
    int y = img.height() / 2;
    EXPECT_TRUE(Near(At(img, img.width() / 2 - 60, y), 0, 0, 0, 4)) << "the faded box is gone";
    EXPECT_TRUE(Near(At(img, img.width() / 2 + 60, y), 26, 51, 230, 6)) << "the other still shows";
    // A new shared material replaces the instance; asking again copies the new one.
    Material red = blue;
    red.color = {1, 0, 0, 1};
    Material* old = left->material();
    left->SetSharedMaterial(&red);
    EXPECT_EQ(left->drawnMaterial(0), &red);
    EXPECT_NE(left->material(), old);
    EXPECT_EQ(left->material()->color, red.color);
    old->SetAlpha(0.5f);  // a tween still holding the old instance writes harmlessly
}

TEST_F(Rendering, SameMeshAndMaterialDrawInOneCall) {
    for (int i = 0; i < 300; ++i)
        Box(&blue, {static_cast<float>(i % 20) * 0.2f - 2.f, (i / 20) * 0.2f - 1.5f, 3.f});
    Frame();
    EXPECT_EQ(renderer->stats().instances, 300);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(Rendering, ObjectsOutsideTheViewAreCulled) {
    Box(&blue, {0, 0, 0});
    Box(&blue, {0, 0, -20});  // behind the camera
    Box(&blue, {50, 0, 5});   // far to the side
    Frame();
    EXPECT_EQ(renderer->stats().instances, 1);
    EXPECT_EQ(renderer->stats().culled, 2);
}

TEST_F(Rendering, RuntimeMeshRebuiltEveryFrameShowsItsLatestShape) {
    Mesh m("View Mesh");
    GameObject* go = GameObject::Create("Cone");
    go->AddComponent<MeshFilter>()->mesh = &m;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(&blue);
    EXPECT_TRUE(Near(Centre(Frame()), 0, 0, 0, 4)) << "an empty mesh draws nothing";
    for (float size : {0.5f, 2.f}) {
        // A quad facing the camera, centred size across.
        m.Clear();
        std::vector<Vec3> v{{-size, size, 0}, {size, size, 0}, {size, -size, 0}, {-size, -size, 0}};
        std::vector<int> t{0, 1, 2, 0, 2, 3};
        m.SetVertices(v);
        m.SetTriangles(t);
        m.RecalculateNormals();
        Image img = Frame();
        bool edge = Near(At(img, img.width() / 2 + 40, img.height() / 2), 26, 51, 230, 6);
        EXPECT_EQ(edge, size > 1.f) << size;
    }
}

TEST_F(Rendering, OverlayDrawsOverTheSceneInWindowPixelsWithClipping) {
    Box(&blue);
    OverlayList list;
    auto quad = [&](float x, float y, float w, float h, uint32_t c) {
        auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({{x, y}, {0, 0}, c});
        list.vertices.push_back({{x + w, y}, {1, 0}, c});
        list.vertices.push_back({{x + w, y + h}, {1, 1}, c});
        list.vertices.push_back({{x, y + h}, {0, 1}, c});
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad(0, 0, 40, 40, PackColor(1, 0, 0, 1));         // top left, red
    quad(100, 180, 60, 60, PackColor(0, 1, 0, 0.5f));  // bottom right, half-transparent green
    list.batches.push_back({nullptr, 0, 6});
    OverlayBatch clipped{nullptr, 6, 6};
    clipped.clipX = 100, clipped.clipY = 180, clipped.clipW = 30, clipped.clipH = 60;
    list.batches.push_back(clipped);
    list.version = 1;
    renderer->SetOverlayProvider([&] { return &list; });
    Image img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 10), 255, 0, 0, 4));
    EXPECT_TRUE(Near(At(img, 110, 200), 0, 128, 0, 6)) << "blended over black";
    EXPECT_TRUE(Near(At(img, 145, 200), 0, 0, 0, 4)) << "outside the clip rectangle";
    EXPECT_TRUE(Near(Centre(img), 26, 51, 230, 6)) << "the scene stays below";
}

TEST_F(Rendering, ScreenshotRequestWritesTheNextFrame) {
    Box(&blue);
    std::filesystem::path file = std::filesystem::path(TIPTOE_BINARY_DIR) / "render-out" / "request.png";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    ASSERT_TRUE(Screenshot::Request(file));
    engine.Tick(1.0 / 60);
    Image img;
    ASSERT_TRUE(img.LoadFile(file));
    EXPECT_EQ(img.width(), WIDTH);
    EXPECT_TRUE(Near(Centre(img), 26, 51, 230, 6));
    EXPECT_TRUE(Screenshot::Capture(img));
}

TEST_F(Rendering, DepthTextureModeDrawsSoftParticles) {
    Camera::main()->depthTextureMode = DepthTextureMode::DEPTH;
    Box(&blue, {0, 0, 0});
    GameObject* fx = GameObject::Create("Puff");
    fx->transform().SetPosition({0, 0, -0.6f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startSize = 3.f;
    ps->shape.shape = ParticleShapeType::POINT;
    Material soft;
    soft.softParticles = 1.f;
    fx->AddComponent<ParticleSystemRenderer>()->material = &soft;
    ps->Emit(1);
    Image img = Frame();
    // 0.1 in front of the box with a softness of 1, the puff shows at a tenth.
    EXPECT_TRUE(Near(Centre(img), 49, 71, 232, 12)) << int(Centre(img)[0]) << " " << int(Centre(img)[1]);
    soft.softParticles = 0;
    Image hard = Frame();
    EXPECT_TRUE(Near(Centre(hard), 255, 255, 255, 12)) << "a hard puff covers the box";
}

}  // namespace

// A texture read from a file keeps no CPU copy once uploaded; after a lost
// context it is read from the file again and draws the same. An image changed in
// memory keeps its pixels: they are no longer the file's.
// The same two-texel texture (black, white) over two boxes: blended, the face
// ramps from one to the other; nearest, it turns at once. Both in one frame, so
// the two filters also keep their batches apart.
TEST_F(Rendering, NearestFilterTakesTheNearestTexelAndLinearBlends) {
    Image bw(2, 1);
    for (int x = 0; x < 2; ++x) {
        uint8_t* p = bw.Pixel(x, 0);
        p[0] = p[1] = p[2] = x ? 255 : 0, p[3] = 255;
    }
    Material linear, nearest;
    for (Material* m : {&linear, &nearest}) m->mainTexture = &bw, m->lit = false;
    nearest.filter = TextureFilter::NEAREST;
    Box(&linear, {-0.8f, 0, 0});
    Box(&nearest, {0.8f, 0, 0});
    Image img = Frame();
    int grey[2] = {0, 0}, lit[2] = {0, 0};
    for (int x = 0; x < img.width(); ++x) {
        const uint8_t* p = At(img, x, img.height() / 2);
        int side = x < img.width() / 2 ? 0 : 1;
        if (p[0] > 40) ++lit[side];
        if (p[0] > 40 && p[0] < 215) ++grey[side];
    }
    EXPECT_GT(lit[0], 10);
    EXPECT_GT(lit[1], 10);
    EXPECT_GT(grey[0], 8) << "the blend ramps over a quarter of the face and more";
    EXPECT_LE(grey[1], 1) << "the nearest texel: white or black, at most an edge pixel between";
}

TEST_F(Rendering, FileTextureLetsItsPixelsGoAndReadsThemAgainWhenNeeded) {
    std::filesystem::path file = std::filesystem::path(TIPTOE_BINARY_DIR) / "render-out" / "orange.png";
    std::filesystem::create_directories(file.parent_path());
    Image source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = source.Pixel(x, y);
            p[0] = 255, p[1] = 128, p[2] = 0, p[3] = 255;
        }
    ASSERT_TRUE(source.SavePNG(file));
    Image tex;
    ASSERT_TRUE(tex.OpenFile(file));
    EXPECT_FALSE(tex.pixelsInMemory()) << "decoded at the upload, not before";
    OverlayList list;
    list.vertices = {{{0, 0}, {0, 0}, 0xFFFFFFFFu},
                     {{40, 0}, {1, 0}, 0xFFFFFFFFu},
                     {{40, 40}, {1, 1}, 0xFFFFFFFFu},
                     {{0, 40}, {0, 1}, 0xFFFFFFFFu}};
    list.indices = {0, 1, 2, 0, 2, 3};
    list.batches.push_back({&tex, 0, 6});
    list.version = 1;
    renderer->SetOverlayProvider([&] { return &list; });

    Image before = Frame();
    EXPECT_TRUE(Near(At(before, 20, 20), 255, 128, 0, 4));
    EXPECT_FALSE(tex.pixelsInMemory());
    ASSERT_TRUE(SharedWindow()->RecreateContext());
    Image after = Frame();
    EXPECT_TRUE(Near(At(after, 20, 20), 255, 128, 0, 4));
    EXPECT_EQ(static_cast<const Image&>(tex).Pixel(1, 1)[1], 128) << "read from the file again";

    tex.Pixel(0, 0)[0] = 0;  // changed in memory
    tex.Touch();
    Frame();
    EXPECT_TRUE(tex.pixelsInMemory());
    EXPECT_EQ(tex.Pixel(0, 0)[0], 0);
}

// Loading the driver ahead on a helper thread must not disturb a context that is
// current: drawn through EGL with no window system, as here, it shares the
// helper's display, which therefore stays.
TEST_F(Rendering, DriverWarmUpLeavesTheCurrentContextDrawing) {
    Box(&blue);
    Image before = Frame();
    {
        GlDriverWarmUp warmUp;
        warmUp.Finish();
    }
    Image after = Frame();
    EXPECT_EQ(Compare(before, after, 2).differing, 0);
    EXPECT_TRUE(Near(Centre(after), 26, 51, 230, 6));
}

// Translucent runtime meshes in one colour (vision cones: a mesh each) go out in
// one draw call, each where its own transform puts it; overlapping, both blend.
// A cone in another colour is drawn on its own.
TEST_F(Rendering, SmallTranslucentMeshesOfOneColourDrawInOneCall) {
    Material fan;
    fan.color = {1.f, 0.f, 0.f, 0.5f};
    fan.blend = BlendMode::ALPHA;
    fan.lit = false;
    Material other = fan;
    other.color = {0.f, 1.f, 0.f, 0.5f};
    std::vector<std::unique_ptr<Mesh>> meshes;
    auto cone = [&](Material* m, float x) {
        meshes.push_back(std::make_unique<Mesh>("View Mesh"));
        std::vector<Vec3> v{{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
        std::vector<int> t{0, 1, 2, 0, 2, 3};
        meshes.back()->SetVertices(v);
        meshes.back()->SetTriangles(t);
        GameObject* go = GameObject::Create("Cone");
        go->AddComponent<MeshFilter>()->mesh = meshes.back().get();
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        go->transform().SetPosition({x, 0, 0});
        return go;
    };
    cone(&fan, -0.6f);
    cone(&fan, 0.f);  // overlaps the first in the middle
    cone(&fan, 0.6f);
    Image img = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    const int cx = img.width() / 2, cy = img.height() / 2;
    const int step =
        static_cast<int>(0.3f / 5.f * static_cast<float>(img.height()) / 2.f / std::tan(0.5236f));
    EXPECT_TRUE(Near(At(img, cx - 3 * step, cy), 128, 0, 0, 8)) << "one layer, left";
    EXPECT_TRUE(Near(At(img, cx - step, cy), 191, 0, 0, 8)) << "two layers where they overlap";
    EXPECT_TRUE(Near(At(img, cx + 3 * step, cy), 128, 0, 0, 8)) << "one layer, right";

    cone(&other, 0.f)->transform().SetPosition({0, 0, -0.5f});
    Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

// A round built-in shape small on screen is drawn in fewer triangles, and looks as
// the full mesh does (the same shape as an own mesh the renderer knows nothing of).
// Without a texture a sphere is a geodesic one at any size, as close to the true
// sphere as the full mesh or closer, in fewer triangles; a textured one near the
// camera keeps the full mesh (its texture's seam).
TEST_F(Rendering, SmallSpheresDrawFewerTrianglesAndLookTheSame) {
    GameObject* sun = GameObject::Create("Light");
    sun->transform().SetRotation(math::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.8f;
    Material lit = blue;
    lit.lit = true;
    Image white(4, 4);
    std::fill(white.data(), white.data() + 4 * 4 * 4, uint8_t{255});
    Material textured = lit;
    textured.mainTexture = &white;
    auto own = Primitives::Sphere();
    Mesh* shared = Primitives::Get(PrimitiveType::SPHERE);
    const int full = static_cast<int>(shared->indices().size() / 3);
    struct Case {
        float z, scale;
        bool coarser;
        bool withTexture = false;
    };
    // The camera is 5 in front of z = 0; a unit spans unitPixels / 5 pixels there.
    const float unitPixels = 0.5f * HEIGHT / std::tan(math::PI / 6);
    for (Case c : {Case{0, 1, true},
                   {15, 1, true},
                   {45, 4, true},
                   {0, 3, true},
                   {0, 3, false, true},
                   {45, 4, true, true}}) {
        GameObject* go = GameObject::Create("Ball");
        auto* filter = go->AddComponent<MeshFilter>();
        filter->mesh = shared;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(c.withTexture ? &textured : &lit);
        go->transform().SetPosition({0.3f, -0.2f, c.z});
        go->transform().SetLocalScale(Vec3(c.scale));
        Image drawn = Frame();
        int triangles = renderer->stats().triangles;
        filter->mesh = own.get();
        Image reference = Frame();
        EXPECT_EQ(renderer->stats().triangles, full);
        EXPECT_EQ(triangles < full, c.coarser) << "at z " << c.z << " scale " << c.scale;
        // Within half a pixel some pixels along the outline may turn: at most a quarter of them.
        float radius = 0.5f * c.scale * unitPixels / (5.f + c.z);
        EXPECT_LE(Compare(drawn, reference, 12).differing, static_cast<int>(0.25f * 2.f * math::PI * radius))
            << "at z " << c.z << " scale " << c.scale;
        go->SetActive(false);
    }
}
