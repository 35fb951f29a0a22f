#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using namespace uitest;

namespace {

class Images : public UITest {
protected:
    // A 4 x 4 test texture with a 10-pixel nine-slice border around a 100 x 100 sprite.
    Sprite* MakeSliced() {
        texture = std::make_unique<Image>(100, 100);
        auto s = std::make_unique<Sprite>();
        s->texture = texture.get();
        s->width = s->height = 100;
        s->border = {10, 20, 10, 20};
        return AssetStore::Put<Sprite>("Test/Sliced", std::move(s));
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
