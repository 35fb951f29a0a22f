// A sample screen drawn through the real renderer offscreen and compared with
// golden/sample_screen.png. To regenerate after an intended change of the picture:
// TIPTOE_UPDATE_GOLDENS=1 build/cmake-tests/tiptoe_engine_tests --gtest_filter='UIGolden*',
// then look at it before committing; what the test drew is always written to
// <build>/render-out/ui_sample_screen.png.
#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"

using namespace engine;
using namespace rendertest;

namespace {

class UIGolden : public RenderTest {
protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::path root = TIPTOE_BINARY_DIR "/assets";
        if (AssetStore::Root() != root) AssetStore::SetRoot(root);
        renderer->SetOverlayProvider([] { return &UI::Overlay(); });
        canvas = GameObject::Create("Canvas");
        // A small reference size, so the 160 x 240 test window shows the screen at half scale.
        canvas->AddComponent<Canvas>()->referenceResolution = {320, 480};
    }
    GameObject* Node(const char* name, GameObject* parent, Vec2 size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    UIImage* Img(const char* name, GameObject* parent, const char* sprite, Vec2 size, Vec2 pos,
                 Color c = Color::White()) {
        UIImage* img = Node(name, parent, size, pos)->AddComponent<UIImage>();
        img->SetSprite(sprite ? Sprite::Load(sprite) : nullptr);
        img->SetColor(c);
        return img;
    }
    Text* Label(const char* name, GameObject* parent, const char* text, float size, Vec2 rect, Vec2 pos,
                Color c = Color::White()) {
        Text* t = Node(name, parent, rect, pos)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(c);
        t->SetAlignment(TextAnchor::MIDDLE_CENTER);
        return t;
    }
};

TEST_F(UIGolden, SampleScreen) {
    // Backdrop, a nine-sliced panel, a title, a reward with the inline coin, a button, icons, a masked row.
    UIImage* back = Img("Back", canvas, nullptr, {0, 0}, {0, 0}, Color::Hex(0x3A4A6B));
    back->GetComponent<RectTransform>()->Stretch();
    UIImage* panel = Img("Panel", canvas, "Sprites/UI#panel", {280, 300}, {0, 20}, Color::Hex(0xF4F1EA));
    panel->SetType(ImageType::SLICED);
    GameObject* p = &panel->gameObject();
    Label("Title", p, "Level <b>12</b>", 40, {260, 50}, {0, 110}, Color::Hex(0x2B3550));
    Label("Reward", p, "Reward <sprite=2> 250", 28, {260, 40}, {0, 55}, Color::Hex(0xE0902A));
    UIImage* button = Img("Play", p, "Sprites/UI#button", {200, 70}, {0, -20}, Color::Hex(0x5CC96B));
    button->SetType(ImageType::SLICED);
    button->gameObject().AddComponent<Button>();
    Label("Label", &button->gameObject(), "Play", 34, {180, 60}, {0, 4});
    const char* icons[] = {"Sprites/UI#gear", "Sprites/UI#cart", "Sprites/UI#home", "Sprites/UI#key",
                           "Sprites/UI#lock"};
    // The row's mask cuts the last icon in half.
    GameObject* row = Node("Row", p, {220, 48}, {0, -100});
    row->AddComponent<RectMask>();
    for (int i = 0; i < 5; ++i)
        Img("Icon", row, icons[i], {44, 44}, {-100.f + 52.5f * i, 0},
            i == 3 ? Color::White() : Color::Hex(0x6B7A99));
    Label("Hint", canvas, "<color=#FFD23F>tap</color> to play", 24, {300, 40}, {0, -200});

    Image img = Frame();
    ASSERT_GT(img.width(), 0);
    namespace fs = std::filesystem;
    fs::path out = fs::path(TIPTOE_BINARY_DIR) / "render-out";
    fs::create_directories(out);
    img.SavePNG(out / "ui_sample_screen.png");
    fs::path golden = fs::path(TIPTOE_SOURCE_DIR) / "tests/engine/ui/golden/sample_screen.png";
    const char* update = std::getenv("TIPTOE_UPDATE_GOLDENS");
    if (update && *update && std::string(update) != "0") {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(img.SavePNG(golden));
        return;
    }
    Image expected;
    ASSERT_TRUE(expected.LoadFile(golden))
        << "missing golden " << golden << " (TIPTOE_UPDATE_GOLDENS=1 makes it)";
    ImageDiff d = Compare(img, expected, 12);
    EXPECT_LE(d.differing, img.width() * img.height() / 200)
        << d.differing << " pixels differ (max delta " << d.maxDelta << "); see "
        << out / "ui_sample_screen.png";
    // Spot checks that hold whatever the rasteriser: backdrop at a corner, the panel's face.
    EXPECT_TRUE(Near(At(img, 2, 2), 0x3A, 0x4A, 0x6B));
    EXPECT_TRUE(Near(At(img, 15, 120), 0xF4, 0xF1, 0xEA, 40));
}

}  // namespace
