// Render assets from files: meshes and materials (with their faults), and how
// template fields name them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ColorAccessors.h"

using namespace engine;

namespace {

// Points the asset store at a folder in the build tree for one test and puts the old root back
// afterwards. The folder is not emptied, so files from earlier tests and runs stay there; each
// test writes the files it relies on before loading them.
class RenderAssets : public enginetest::EngineTest {
protected:
    std::filesystem::path root = std::filesystem::path(TIPTOE_BINARY_DIR) / "render-test-assets";
    std::filesystem::path previousRoot;
    void SetUp() override {
        // An output stream does not create folders, so both must exist before a test writes into
        // them.
        std::filesystem::create_directories(root / "Meshes");
        std::filesystem::create_directories(root / "Materials");
        // Read before the root is replaced, since TearDown needs the old value.
        previousRoot = AssetStore::Root();
        AssetStore::SetRoot(root);
    }
    void TearDown() override { AssetStore::SetRoot(previousRoot); }
    // Opening truncates a file left by an earlier run, and the temporary stream closes at the end
    // of the statement, so the text is on disk before a load follows.
    void Write(const std::string& file, const char* text) { std::ofstream(root / file) << text; }
};

TEST_F(RenderAssets, LoadWithRecalculatedNormalsOrRefuseWithOneWarning) {
    // No normals are given, so they come from the winding: the edges (0,0,1) and (1,0,0) have the
    // cross product (0,1,0), which is the y of 1 expected below.
    Write("Meshes/Tri.json", R"({"vertices": [[0,0,0],[0,0,1],[1,0,0]], "triangles": [0,1,2]})");
    // One vertex allows index 0 only, so indices 1 and 2 are out of range.
    Write("Meshes/Bad.json", R"({"vertices": [[0,0,0]], "triangles": [0,1,2]})");
    Mesh* tri = LoadMesh("Meshes/Tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_NEAR(tri->normals()[0].y, 1.f, 1e-6f);
    EXPECT_EQ(LoadMesh("Meshes/Bad"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Meshes/Bad"), 1);
    // The warning must be the last line logged, and it places the fault under a submesh although
    // the file lists its triangles at the top level.
    EXPECT_NE(log.Lines().back().text.find("/submeshes/0"), std::string::npos) << log.Lines().back().text;

    // A mesh field in a template names a primitive or a file.
    const ComponentType* t = ComponentRegistry::Find("MeshFilter");
    auto* f = static_cast<MeshFilter*>(t->add(*GameObject::Create("m")));
    // Both callbacks do nothing because the checks below look only at the setter's result and the
    // mesh it stored.
    struct Ctx : LoadContext {
        void Fail(const std::string&) override {}
        void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {}
    } ctx;
    ASSERT_TRUE(t->FindField("mesh")->set(f, "Primitives/Sphere", ctx));
    EXPECT_EQ(f->mesh, Primitives::Get(PrimitiveType::SPHERE));
    ASSERT_TRUE(t->FindField("mesh")->set(f, "Meshes/Tri", ctx));
    // Compares pointers: naming the file in a field gives the mesh loaded above, not a second
    // copy.
    EXPECT_EQ(f->mesh, tri);
}

TEST_F(RenderAssets, MaterialsLoadTheirFieldsAndRefuseBadOnesWithOneWarning) {
    // Roof names this picture as its texture, without the extension, so it has to be on disk
    // before that material loads.
    Image px(1, 1);
    px.SavePNG(root / "Materials" / "Dot.png");
    Write("Materials/Roof.json",
          R"({"color": "#FF000080", "blend": "FADE", "lit": false, "texture": "Materials/Dot",
                                      "tiling": [2, 2], "emission": [0.1, 0, 0], "doubleSided": true,
                                      "filter": "NEAREST"})");
    Write("Materials/Sky.json", R"({"shader": "SKY", "sky": {"top": "#0000FF", "sunSize": 0.01}})");
    Write("Materials/Typo.json", R"({"colour": "#FF0000"})");
    Write("Materials/BadSky.json", R"({"shader": "SKY", "sky": {"top": 3}})");
    Write("Materials/NoTexture.json", R"({"texture": "Sprites/Gone"})");
    Write("Materials/NotJson.json", "{");
    Write("Materials/BadFilter.json", R"({"filter": "BICUBIC"})");

    Material* roof = AssetStore::Load<Material>("Materials/Roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_NEAR(roof->alpha(), 128.f / 255.f, 1e-6f);
    EXPECT_EQ(roof->blend, BlendMode::FADE);
    EXPECT_TRUE(roof->IsTransparent());
    EXPECT_FALSE(roof->lit);
    EXPECT_TRUE(roof->doubleSided);
    EXPECT_EQ(roof->textureScale, Vec2(2, 2));
    EXPECT_EQ(roof->filter, TextureFilter::NEAREST);
    EXPECT_NE(roof->mainTexture, nullptr);
    // FADE counts as transparent by its alpha: at 128/255 it was, at 1 it is not, with the blend
    // mode unchanged.
    roof->SetAlpha(1.f);
    EXPECT_FALSE(roof->IsTransparent()) << "a fading material at full alpha draws as opaque";

    Material* sky = AssetStore::Load<Material>("Materials/Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader, MaterialShader::SKY);
    EXPECT_EQ(sky->sky.top, Color(0, 0, 1));
    EXPECT_EQ(sky->sky.sunSize, 0.01f);
    EXPECT_EQ(sky->filter, TextureFilter::LINEAR) << "blended unless the material says otherwise";

    // Drops whatever was logged so far, so the total of four below belongs to the four refused
    // files alone.
    log.Clear();
    EXPECT_EQ(AssetStore::Load<Material>("Materials/Typo"), nullptr);
    EXPECT_EQ(AssetStore::Load<Material>("Materials/BadSky"), nullptr);
    EXPECT_EQ(AssetStore::Load<Material>("Materials/NotJson"), nullptr);
    EXPECT_EQ(AssetStore::Load<Material>("Materials/BadFilter"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "/colour: unknown field"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "/sky/top"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "/filter"), 1);
    // One warning for each refused file. NotJson has no text check of its own, so this total is
    // what covers it.
    EXPECT_EQ(log.Count(LogLevel::WARNING), 4);

    // A missing texture keeps the material, with a magenta texture.
    Material* noTex = AssetStore::Load<Material>("Materials/NoTexture");
    ASSERT_NE(noTex, nullptr);
    EXPECT_EQ(noTex->mainTexture, PlaceholderTexture());
    // Unlike the four above, this file yields a material, and the warning names the missing
    // texture.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Sprites/Gone"), 1);
}

// A texture's size is read at load, its pixels at their first use: the same bytes
// as a full read. A file that is no image is refused at load as before.
TEST_F(RenderAssets, TexturesDecodeAtFirstUseAndRefuseWhatIsNoImage) {
    Image source(3, 2);
    // Red runs 0, 40, 80 up to 200 with full alpha, so each of the six pixels differs and a
    // swapped row or column would show in the byte comparison.
    for (int i = 0; i < 6; ++i)
        source.data()[i * 4] = static_cast<uint8_t>(40 * i), source.data()[i * 4 + 3] = 255;
    source.SavePNG(root / "Materials" / "Ramp.png");
    Write("Materials/NotPng.png", "not an image");
    Write("Materials/Ramp.json", R"({"texture": "Materials/Ramp"})");
    Write("Materials/Broken.json", R"({"texture": "Materials/NotPng"})");

    Material* ramp = AssetStore::Load<Material>("Materials/Ramp");
    ASSERT_NE(ramp, nullptr);
    const Image* tex = ramp->mainTexture;
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    // Must come before the call to data() below, which is the first use of the pixels. Width and
    // height are already known without decoding.
    EXPECT_FALSE(tex->pixelsInMemory()) << "nothing decoded at load";
    Image full;
    ASSERT_TRUE(full.LoadFile(root / "Materials" / "Ramp.png"));
    // Compares 24 bytes, six pixels of four channels, with those of an image read in full from the
    // same file.
    EXPECT_EQ(std::memcmp(tex->data(), full.data(), 3 * 2 * 4), 0);

    log.Clear();
    Material* broken = AssetStore::Load<Material>("Materials/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->mainTexture, PlaceholderTexture());
    // The file exists but holds plain text, so the material survives with the placeholder and the
    // warning names the picture, not the material.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "NotPng.png\" could not be read"), 1);
}

TEST_F(RenderAssets, RendererMaterialListsComeFromTemplateValues) {
    Write("Materials/A.json", R"({"color": "#112233"})");
    Write("Materials/B.json", R"({"color": "#445566"})");
    const ComponentType* t = ComponentRegistry::Find("MeshRenderer");
    auto* r = static_cast<MeshRenderer*>(t->add(*GameObject::Create("Wall")));
    struct Ctx : LoadContext {
        void Fail(const std::string&) override {}
        void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {}
    } ctx;
    ASSERT_TRUE(
        t->FindField("materials")->set(r, nlohmann::json::array({"Materials/A", "Materials/B"}), ctx));
    EXPECT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->drawnMaterial(1)->color, Color::Hex(0x445566));
    // Only slots 0 and 1 exist, so index 5 falls back to slot 1.
    EXPECT_EQ(r->drawnMaterial(5), r->drawnMaterial(1)) << "extra submeshes reuse the last material";
    // The singular field sets the material that sharedMaterial() returns, which was A after the
    // list was set and is B now.
    ASSERT_TRUE(t->FindField("material")->set(r, "Materials/B", ctx));
    EXPECT_EQ(r->sharedMaterial()->color, Color::Hex(0x445566));
}

TEST_F(RenderAssets, ColourAccessorsReachSpritesAndOneRenderersMaterial) {
    Material shared;
    shared.color = Color(1, 0, 0, 1);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);
    const ColorAccessor* acc = ColorAccessors::Find(*a);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->get(*a), shared.color);
    // Setting a colour through the accessor must not write to the material both renderers share:
    // the first then draws with alpha 0.25, while the shared one keeps alpha 1 and the second
    // still draws that very object.
    acc->set(*a, Color(1, 0, 0, 0.25f));
    EXPECT_EQ(a->drawnMaterial(0)->alpha(), 0.25f);
    EXPECT_EQ(shared.alpha(), 1.f);
    EXPECT_EQ(b->drawnMaterial(0), &shared);

    auto* s = GameObject::Create("Icon")->AddComponent<SpriteRenderer>();
    const ColorAccessor* sa = ColorAccessors::Find(*s);
    ASSERT_NE(sa, nullptr);
    // A sprite renderer has a colour of its own, so the accessor writes there and no material is
    // involved in the check.
    sa->set(*s, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(s->color.a, 0.5f);
}

}  // namespace
