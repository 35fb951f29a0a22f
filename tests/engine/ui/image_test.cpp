#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "UIFixture.h"
#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

using namespace engine;
using namespace uitest;

namespace {

class Images : public UITest {
protected:
    // A 4 x 4 test texture with a 10-pixel nine-slice border around a 100 x 100 sprite.
    Sprite* MakeSliced(const char* name = "Test/Sliced") {
        if (!texture) texture = std::make_unique<Image>(100, 100);
        auto s = std::make_unique<Sprite>();
        s->texture = texture.get();
        s->width = s->height = 100;
        s->border = {10, 20, 10, 20};
        return AssetStore::Put<Sprite>(name, std::move(s));
    }
    std::unique_ptr<Image> texture;
};

TEST_F(Images, NineSliceKeepsBordersAndStretchesTheMiddle) {
    UIImage* img = ImageAt("Panel", nullptr, {400, 300});
    img->SetSprite(MakeSliced());
    img->SetType(ImageType::SLICED);
    const OverlayList& ol = UI::Overlay();
    ASSERT_EQ(ol.vertices.size(), 9u * 4);
    float xs[2] = {1e9f, -1e9f};
    for (auto& v : ol.vertices) xs[0] = std::min(xs[0], v.position.x), xs[1] = std::max(xs[1], v.position.x);
    EXPECT_NEAR(xs[0], 340, 1e-3f);
    EXPECT_NEAR(xs[1], 740, 1e-3f);
    // The left column is the 10-pixel border wide, with uvs over the border only.
    bool sawBorder = false;
    for (auto& v : ol.vertices)
        if (std::abs(v.position.x - 350) < 1e-3f) {
            EXPECT_NEAR(v.uv.x, 0.1f, 1e-5f);
            sawBorder = true;
        }
    EXPECT_TRUE(sawBorder);
    // Too small for its borders: they shrink together, never overlap.
    img->GetComponent<RectTransform>()->SetSizeDelta({10, 20});
    UI::Overlay();
    for (auto& v : UI::Overlay().vertices) {
        EXPECT_GE(v.position.x, 535 - 1e-3f);
        EXPECT_LE(v.position.x, 545 + 1e-3f);
    }
}

// What the overlay draws plain (no texture) and textured: the summed areas, and the plain part's box.
struct Split {
    double plainArea = 0, texturedArea = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::vector<uint32_t> plainColors;
};
Split SplitOf(const OverlayList& ol) {
    Split out;
    for (const OverlayBatch& b : ol.batches)
        for (uint32_t i = b.firstIndex; i + 3 <= b.firstIndex + b.indexCount; i += 3) {
            const Vec2 &p = ol.vertices[ol.indices[i]].position, &q = ol.vertices[ol.indices[i + 1]].position,
                       &r = ol.vertices[ol.indices[i + 2]].position;
            double area = std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5;
            (b.texture ? out.texturedArea : out.plainArea) += area;
            if (b.texture) continue;
            for (const Vec2* v : {&p, &q, &r}) {
                out.x0 = std::min(out.x0, v->x), out.x1 = std::max(out.x1, v->x);
                out.y0 = std::min(out.y0, v->y), out.y1 = std::max(out.y1, v->y);
            }
            out.plainColors.push_back(ol.vertices[ol.indices[i]].color);
        }
    return out;
}

// The 400 x 300 panel at the canvas centre spans x 340..740, y 810..1110 in the window
// (y down); the sprite's borders are 10 (sides), 20 (top and bottom).
TEST_F(Images, ASlicedSpritesUniformPartIsDrawnPlainAndTheRestStaysTextured) {
    struct Case {
        const char* name;
        bool uniform;
        Vec4 inset;  // left, bottom, right, top
        float alpha;
        bool fillCenter;
        double plainArea;
        float box[4];  // the plain part's x0, y0, x1, y1
        Vec2 size{400, 300};
    };
    const Case cases[] = {
        {"the middle only", true, {10, 20, 10, 20}, 1, true, 380.0 * 260, {350, 830, 730, 1090}},
        // A cross: the middle reaches 8 pixels into each side strip, 15 into the top and bottom.
        {"a cross", true, {2, 5, 2, 5}, 1, true, 380.0 * 290 + 2 * 8.0 * 260, {342, 815, 738, 1105}},
        {"not uniform", false, {}, 1, true, 0, {}},
        {"a clear middle", true, {10, 20, 10, 20}, 0, true, 0, {}},
        {"no middle drawn", true, {2, 5, 2, 5}, 1, false, 0, {}},
        // Narrower than its side borders: they shrink to 7.5 each, the middle column is gone,
        // and what is left plain is the two arms, 6 wide (8 of 10 border pixels at 0.75).
        {"narrower than its borders",
         true,
         {2, 5, 2, 5},
         1,
         true,
         2 * 6.0 * 260,
         {534, 830, 546, 1090},
         {15, 300}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = MakeSliced(("Test/Sliced" + std::to_string(n)).c_str());
        sprite->uniform = c.uniform;
        sprite->uniformColor = {0.5f, 1, 0.25f, c.alpha};
        sprite->uniformInset = c.inset;
        UIImage* img = ImageAt(("Panel" + std::to_string(n++)).c_str(), nullptr, c.size);
        img->SetSprite(sprite);
        img->SetType(ImageType::SLICED);
        img->SetFillCenter(c.fillCenter);
        img->SetColor({1, 0.5f, 1, 0.8f});
        Split got = SplitOf(UI::Overlay());
        double middle = c.fillCenter && c.alpha > 0 ? 0 : 380.0 * 260;
        // Every pixel of the panel once: nothing left out, nothing blended twice.
        EXPECT_NEAR(got.plainArea + got.texturedArea, double(c.size.x) * c.size.y - middle, 0.5);
        EXPECT_NEAR(got.plainArea, c.plainArea, 0.5);
        if (c.plainArea > 0) {
            EXPECT_NEAR(got.x0, c.box[0], 1e-3f);
            EXPECT_NEAR(got.y0, c.box[1], 1e-3f);
            EXPECT_NEAR(got.x1, c.box[2], 1e-3f);
            EXPECT_NEAR(got.y1, c.box[3], 1e-3f);
            // The sprite's colour times the image's.
            for (uint32_t col : got.plainColors) EXPECT_EQ(col, PackColor(0.5f, 0.5f, 0.25f, 0.8f));
        }
        img->gameObject().SetActive(false);
    }
}

TEST_F(Images, ACutStripKeepsTheTexelMapOfTheWholeStrip) {
    Sprite* sprite = MakeSliced();
    sprite->uniform = true;
    sprite->uniformInset = {2, 5, 2, 5};
    UIImage* img = ImageAt("Panel", nullptr, {400, 300});
    img->SetSprite(sprite);
    img->SetType(ImageType::SLICED);
    // The left strip now ends 2 texels in, at x 342, with u = 2 / 100 there; the top strip
    // ends 5 rows down, at y 815, with the overlay's v (rows from the top) 5 / 100.
    int left = 0, top = 0;
    const OverlayList& ol = UI::Overlay();
    for (const OverlayBatch& b : ol.batches) {
        if (!b.texture) continue;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const OverlayVertex& v = ol.vertices[ol.indices[i]];
            if (std::abs(v.position.x - 342) < 1e-3f) {
                EXPECT_NEAR(v.uv.x, 0.02f, 1e-5f);
                ++left;
            }
            if (std::abs(v.position.y - 815) < 1e-3f) {
                EXPECT_NEAR(v.uv.y, 0.05f, 1e-5f);
                ++top;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
}

TEST_F(Images, ASpriteOfOneColourDrawsPlainAsASimpleOrFilledImage) {
    texture = std::make_unique<Image>(8, 8);
    auto s = std::make_unique<Sprite>();
    s->texture = texture.get();
    s->width = s->height = 8;
    s->uniform = true;
    s->uniformColor = {1, 1, 1, 1};
    Sprite* white = AssetStore::Put<Sprite>("Test/White", std::move(s));
    UIImage* img = ImageAt("Bar", nullptr, {200, 100});
    img->SetSprite(white);
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    for (ImageType type : {ImageType::SIMPLE, ImageType::SLICED, ImageType::FILLED}) {
        img->SetType(type);
        Split got = SplitOf(UI::Overlay());
        EXPECT_NEAR(got.plainArea, 200.0 * 100, 0.5);
        EXPECT_EQ(got.texturedArea, 0);
        for (uint32_t col : got.plainColors) EXPECT_EQ(col, PackColor(0.2f, 0.4f, 0.6f, 1));
    }
}

TEST_F(Images, ASimpleImageLeavesOutItsSpritesClearMargins) {
    // 100 x 100 pixels, clear 10 at the left, 20 at the bottom, 30 at the right, 40 at the top,
    // drawn at 200 x 100 (x 440..640, y 910..1010 in the window).
    texture = std::make_unique<Image>(100, 100);
    auto s = std::make_unique<Sprite>();
    s->texture = texture.get();
    s->width = s->height = 100;
    s->clearInset = {10, 20, 30, 40};
    Sprite* icon = AssetStore::Put<Sprite>("Test/Icon", std::move(s));
    UIImage* img = ImageAt("Icon", nullptr, {200, 100});
    img->SetSprite(icon);
    struct Case {
        bool preserveAspect;
        float box[4];  // the quad in the window: x0, y0, x1, y1
    } cases[] = {
        {false, {440 + 20, 910 + 40, 640 - 60, 1010 - 20}},
        // Square in the middle: x 490..590.
        {true, {490 + 10, 910 + 40, 590 - 30, 1010 - 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preserveAspect ? "aspect kept" : "stretched");
        img->SetPreserveAspect(c.preserveAspect);
        const OverlayList& ol = UI::Overlay();
        ASSERT_EQ(ol.vertices.size(), 4u);
        for (const OverlayVertex& v : ol.vertices) {
            bool left = std::abs(v.position.x - c.box[0]) < 1e-3f,
                 top = std::abs(v.position.y - c.box[1]) < 1e-3f;
            EXPECT_NEAR(v.position.x, left ? c.box[0] : c.box[2], 1e-3f);
            EXPECT_NEAR(v.position.y, top ? c.box[1] : c.box[3], 1e-3f);
            // The same texel lands where it did on the whole quad (overlay v runs from the top).
            EXPECT_NEAR(v.uv.x, left ? 0.1f : 0.7f, 1e-5f);
            EXPECT_NEAR(v.uv.y, top ? 0.4f : 0.8f, 1e-5f);
        }
    }
}

// The atlas tool's claims, checked against the atlas it wrote: wherever a sprite is said
// to be one colour (or clear), so is every texel a bilinear fetch there reaches.
TEST_F(Images, TheAtlasOneColourPartsAndClearMarginsHoldInItsPixels) {
    auto* atlas = AssetStore::Load<SpriteAtlas>("Sprites/UI");
    ASSERT_NE(atlas, nullptr);
    int uniform = 0;
    for (const auto& [name, s] : atlas->sprites()) {
        if (!s.uniform) continue;
        SCOPED_TRACE(name);
        ++uniform;
        // In texels, rows from the top: the cross's vertical and horizontal bands, one texel wider.
        int l = static_cast<int>(s.border.x), r = s.width - static_cast<int>(s.border.z);
        int t = static_cast<int>(s.border.w), b = s.height - static_cast<int>(s.border.y);
        int il = static_cast<int>(s.uniformInset.x), ir = s.width - static_cast<int>(s.uniformInset.z);
        int it = static_cast<int>(s.uniformInset.w), ib = s.height - static_cast<int>(s.uniformInset.y);
        if (s.border == Vec4(0)) l = il, r = ir, t = it, b = ib;
        const float c[4] = {s.uniformColor.r, s.uniformColor.g, s.uniformColor.b, s.uniformColor.a};
        uint8_t want[4];
        for (int k = 0; k < 4; ++k) want[k] = static_cast<uint8_t>(c[k] * 255.f + 0.5f);
        int bad = 0;
        const int sx = s.x, sy = s.y;  // plain copies: older clang's lambdas cannot capture a binding
        auto check = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0 - 1; y <= y1; ++y)
                for (int x = x0 - 1; x <= x1; ++x) {
                    const uint8_t* p = atlas->image.Pixel(sx + x, sy + y);
                    bad += !std::equal(want, want + 4, p);
                }
        };
        check(l, it, r, ib);
        check(il, t, ir, b);
        EXPECT_EQ(bad, 0);
    }
    // Clear margins: nothing there, nor in the first column or row inside them that a fetch
    // from the margin reaches.
    int cleared = 0;
    for (const auto& [name, s] : atlas->sprites()) {
        if (s.clearInset == Vec4(0)) continue;
        SCOPED_TRACE(name);
        ++cleared;
        const int l = static_cast<int>(s.clearInset.x), r = s.width - static_cast<int>(s.clearInset.z);
        const int t = static_cast<int>(s.clearInset.w), b = s.height - static_cast<int>(s.clearInset.y);
        int visible = 0;
        for (int y = -1; y <= s.height; ++y)
            for (int x = -1; x <= s.width; ++x) {
                bool margin = (l > 0 && x <= l) || (r < s.width && x >= r - 1) || (t > 0 && y <= t) ||
                              (b < s.height && y >= b - 1);
                if (margin) visible += atlas->image.Pixel(s.x + x, s.y + y)[3] != 0;
            }
        EXPECT_EQ(visible, 0);
    }
    EXPECT_TRUE(atlas->Find("key_empty")->clearInset.w > 0);
    EXPECT_GE(cleared, 5);
    // The panels the HUD is made of are among them.
    EXPECT_TRUE(atlas->Find("panel")->uniform);
    EXPECT_TRUE(atlas->Find("pill")->uniform);
    EXPECT_GE(uniform, 5);
}

TEST_F(Images, AnAtlasUniformOrClearMarginThatDoesNotFitItsSpriteIsIgnored) {
    auto dir = std::filesystem::temp_directory_path() / ("tiptoe-atlas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image png(16, 16);
    ASSERT_TRUE(png.SavePNG(dir / "A.png"));
    std::ofstream(dir / "A.json") << R"({"image": "A.png", "sprites": {
        "ok":      {"x": 0, "y": 0, "w": 16, "h": 16, "border": [4, 4, 4, 4],
                    "uniform": {"color": [10, 20, 30, 255], "inset": [1, 2, 3, 4]}},
        "deep":    {"x": 0, "y": 0, "w": 16, "h": 16, "border": [4, 4, 4, 4],
                    "uniform": {"color": [10, 20, 30, 255], "inset": [5, 0, 0, 0]}},
        "bright":  {"x": 0, "y": 0, "w": 16, "h": 16, "border": [4, 4, 4, 4],
                    "uniform": {"color": [10, 20, 300, 255], "inset": [0, 0, 0, 0]}},
        "nomiddle": {"x": 0, "y": 0, "w": 16, "h": 16, "border": [8, 4, 8, 4],
                    "uniform": {"color": [10, 20, 30, 255], "inset": [0, 0, 0, 0]}},
        "icon":    {"x": 0, "y": 0, "w": 16, "h": 16, "clear": [1, 2, 3, 4]},
        "sliced":  {"x": 0, "y": 0, "w": 16, "h": 16, "border": [4, 4, 4, 4], "clear": [1, 1, 1, 1]},
        "empty":   {"x": 0, "y": 0, "w": 16, "h": 16, "clear": [8, 0, 8, 0]}}})";
    auto atlas = SpriteAtlas::Read(dir / "A.json");
    std::filesystem::remove_all(dir);
    ASSERT_NE(atlas, nullptr);
    const Sprite* ok = atlas->Find("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->uniform);
    EXPECT_EQ(ok->uniformInset, Vec4(1, 2, 3, 4));
    EXPECT_NEAR(ok->uniformColor.b, 30 / 255.f, 1e-6f);
    for (const char* name : {"deep", "bright", "nomiddle"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(atlas->Find(name), nullptr);  // still drawn, textured throughout
        EXPECT_FALSE(atlas->Find(name)->uniform);
    }
    EXPECT_EQ(atlas->Find("icon")->clearInset, Vec4(1, 2, 3, 4));
    for (const char* name : {"sliced", "empty"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(atlas->Find(name), nullptr);
        EXPECT_EQ(atlas->Find(name)->clearInset, Vec4(0));
    }
    EXPECT_EQ(log.Count(LogLevel::WARNING, "does not fit"), 5);
}

TEST_F(Images, AtlasSpritesByNameAndAPlaceholderForTypos) {
    Sprite* coin = Sprite::Load("Sprites/UI#coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->placeholder);
    EXPECT_EQ(coin->width, 128);
    EXPECT_EQ(Sprite::Load("Sprites/UI#coin"), coin);
    Sprite* panel = Sprite::Load("Sprites/UI#panel");
    EXPECT_GT(panel->border.x, 0);

    Sprite* typo = Sprite::Load("Sprites/UI#coinn");
    Sprite* noAtlas = Sprite::Load("Sprites/Nope#coin");
    Sprite::Load("Sprites/UI#coinn");
    EXPECT_TRUE(typo->placeholder);
    EXPECT_TRUE(noAtlas->placeholder);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Sprites/UI#coinn"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Sprites/Nope#coin"), 1);
    // The placeholder still draws, so the mistake shows on screen.
    UIImage* img = ImageAt("Coin", nullptr, {64, 64});
    img->SetSprite(typo);
    const OverlayList& ol = UI::Overlay();
    ASSERT_EQ(ol.batches.size(), 1u);
    EXPECT_EQ(ol.batches[0].texture, Sprite::PlaceholderTexture());
}

TEST_F(Images, ZeroSizeRectDrawsNothingWithOneWarning) {
    UIImage* img = ImageAt("Flat", nullptr, {0, 50});
    for (int i = 0; i < 3; ++i) {
        img->SetColor({1, 1, 1, 0.5f + 0.1f * i});
        EXPECT_TRUE(UI::Overlay().vertices.empty());
    }
    EXPECT_EQ(log.Count(LogLevel::WARNING, "zero-size"), 1);
}

TEST_F(Images, GeometryIsRebuiltOnlyWhenSomethingChanged) {
    UIImage* a = ImageAt("A", nullptr, {100, 100});
    ImageAt("B", nullptr, {100, 100}, {200, 0});
    uint64_t v = UI::Overlay().version;
    Tick(3);
    EXPECT_EQ(UI::Overlay().version, v);
    // A colour change, a Transform move, a sibling swap, a deactivation: each rebuilds once.
    a->SetAlpha(0.5f);
    EXPECT_EQ(UI::Overlay().version, ++v);
    EXPECT_EQ(UI::Overlay().version, v);
    a->transform().SetPosition(a->transform().position() + Vec3(10, 0, 0));
    EXPECT_EQ(UI::Overlay().version, ++v);
    EXPECT_NEAR(UI::Overlay().vertices[0].position.x, 540 - 50 + 10, 1e-3f);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(UI::Overlay().version, ++v);
    EXPECT_NEAR(UI::Overlay().vertices[4].position.x, 540 - 50 + 10, 1e-3f);  // now drawn second
    a->gameObject().SetActive(false);
    EXPECT_EQ(UI::Overlay().version, ++v);
    EXPECT_EQ(UI::Overlay().vertices.size(), 4u);
}

TEST_F(Images, CanvasGroupFadesAWholePanel) {
    GameObject* panel = Rect("Panel", nullptr, {500, 500});
    auto* group = panel->AddComponent<CanvasGroup>();
    UIImage* img = ImageAt("Icon", panel, {100, 100});
    img->SetColor({1, 1, 1, 0.5f});
    group->SetAlpha(0.5f);
    const OverlayList& ol = UI::Overlay();
    ASSERT_FALSE(ol.vertices.empty());
    EXPECT_EQ(ol.vertices[0].color >> 24, 64u);  // 0.5 x 0.5
    EXPECT_EQ(img->alpha(), 0.5f);               // its own colour untouched
    // Scale animates around the pivot, as a panel's open animation does.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    float x0 = 1e9f;
    for (auto& v : UI::Overlay().vertices) x0 = std::min(x0, v.position.x);
    EXPECT_NEAR(x0, 540 - 25, 1e-3f);
}

TEST_F(Images, RectMaskClipsMaskableGraphics) {
    GameObject* mask = Rect("Mask", nullptr, {200, 200});
    mask->AddComponent<RectMask>();
    ImageAt("Inside", mask, {100, 100});
    ImageAt("Across", mask, {100, 100}, {120, 0});
    ImageAt("Outside", mask, {100, 100}, {400, 0});
    UIImage* free = ImageAt("Unmasked", mask, {100, 100}, {0, 400});
    free->SetMaskable(false);
    const OverlayList& ol = UI::Overlay();
    // The one wholly outside draws nothing; the unmasked one draws unclipped.
    EXPECT_EQ(ol.vertices.size(), 3u * 4);
    ASSERT_EQ(ol.batches.size(), 2u);
    EXPECT_FLOAT_EQ(ol.batches[0].clipX, 440);
    EXPECT_FLOAT_EQ(ol.batches[0].clipY, 860);
    EXPECT_FLOAT_EQ(ol.batches[0].clipW, 200);
    EXPECT_FLOAT_EQ(ol.batches[0].clipH, 200);
    EXPECT_EQ(ol.batches[0].indexCount, 12u);
    EXPECT_LT(ol.batches[1].clipW, 0);
    // The pointer cannot reach the part of a graphic that the mask hides.
    EXPECT_EQ(UI::Raycast({540 + 90, 960}), &mask->transform().Find("Across")->gameObject());
    EXPECT_EQ(UI::Raycast({540 + 160, 960}), nullptr);
    EXPECT_EQ(UI::Raycast({540 + 400, 960}), nullptr);
}

TEST_F(Images, RadialAndLinearFill) {
    UIImage* img = ImageAt("Fill", nullptr, {200, 100});
    img->SetType(ImageType::FILLED);
    img->SetFillAmount(0.25f);
    float x1 = -1e9f;
    for (auto& v : UI::Overlay().vertices) x1 = std::max(x1, v.position.x);
    EXPECT_NEAR(x1, 440 + 50, 1e-3f);
    img->SetFillMethod(FillMethod::RADIAL360);
    img->SetFillAmount(0.5f);
    // Half a turn clockwise from 12 o'clock covers the right half, corners included.
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (auto& v : UI::Overlay().vertices) {
        xmin = std::min(xmin, v.position.x), xmax = std::max(xmax, v.position.x);
        ymin = std::min(ymin, v.position.y), ymax = std::max(ymax, v.position.y);
    }
    EXPECT_NEAR(xmin, 540, 1e-3f);
    EXPECT_NEAR(xmax, 640, 1e-3f);
    EXPECT_NEAR(ymin, 910, 1e-3f);
    EXPECT_NEAR(ymax, 1010, 1e-3f);
    img->SetFillAmount(0);
    EXPECT_TRUE(UI::Overlay().vertices.empty());
}

}  // namespace
