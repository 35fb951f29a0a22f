// The main menu's texts and buttons read over the dim bands of its scrim at
// every screen shape, and the middle of the screen (the turning stage) is clear.
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class MenuCompositionTest : public UITest {};

// The scrim's alpha at a height of the screen (0 top, 1 bottom), from the atlas.
float ScrimAt(const UIImage& scrim, float down) {
    const Sprite* s = scrim.sprite();
    int row = s->y + std::clamp(static_cast<int>(down * s->height), 0, s->height - 1);
    const uint8_t* p = s->texture->data() + (static_cast<size_t>(row) * s->texture->width() + s->x) * 4;
    return p[3] / 255.f * scrim.color().a;
}

TEST_F(MenuCompositionTest, TitleAndButtonsSitOnTheDimBandsAndTheMiddleIsClear) {
    const auto* t = AssetStore::Load<ObjectTemplate>("Prefabs/UI/MainMenu");
    ASSERT_NE(t, nullptr);
    GameObject* menu = Instantiate(*t, &canvasObject->transform());
    ASSERT_NE(menu, nullptr);
    auto* scrim = menu->transform().Find("Scrim")->gameObject().GetComponent<UIImage>();
    ASSERT_NE(scrim, nullptr);
    ASSERT_NE(scrim->sprite(), nullptr);
    const struct { int w, h; } shapes[] = {{1080, 1920}, {1170, 2532}, {1536, 2048}, {1280, 720}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        UI::SetScreenSize(s.w, s.h);
        ExpectRectNear(WindowRect(&scrim->gameObject()), {0, 0, float(s.w), float(s.h)});
        for (const char* path : {"Title/Name", "Play", "Shop"}) {
            SCOPED_TRACE(path);
            const UIRect r = WindowRect(&menu->transform().Find(path)->gameObject());
            EXPECT_GE(ScrimAt(*scrim, (r.y + r.height * 0.5f) / s.h), 0.55f);
        }
        EXPECT_LT(ScrimAt(*scrim, 0.5f), 0.05f);
    }
}

}  // namespace
