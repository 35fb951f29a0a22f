// The loading screen shows the game's title art from the atlas: the word in
// the title's yellow, wider than tall, above the bar.
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class LoadingTitleTest : public UITest {};

TEST_F(LoadingTitleTest, TheTitleArtIsTheWordInYellowAboveTheBar) {
    const auto* t = AssetStore::Load<ObjectTemplate>("Prefabs/UI/Loading");
    ASSERT_NE(t, nullptr);
    GameObject* loading = Instantiate(*t, &canvasObject->transform());
    ASSERT_NE(loading, nullptr);
    GameObject* title = &loading->transform().Find("Curtain/Title")->gameObject();
    GameObject* bar = &loading->transform().Find("Curtain/Bar")->gameObject();
    const auto* image = title->GetComponent<UIImage>();
    ASSERT_NE(image, nullptr);
    const Sprite* art = image->sprite();
    ASSERT_NE(art, nullptr);
    EXPECT_GT(art->width, 2 * art->height);
    EXPECT_LT(WindowRect(title).y + WindowRect(title).height, WindowRect(bar).y);

    // The lettering was drawn (it needs the game's font at build time): a good
    // share of the art's upper part is opaque yellow.
    const Image* atlas = art->texture;
    ASSERT_NE(atlas, nullptr);
    int yellow = 0, pixels = 0;
    for (int y = art->y; y < art->y + art->height * 2 / 3; ++y)
        for (int x = art->x; x < art->x + art->width; ++x, ++pixels) {
            const uint8_t* p = atlas->data() + (static_cast<size_t>(y) * atlas->width() + x) * 4;
            if (p[3] > 200 && p[0] > 230 && p[1] > 170 && p[2] < 120) ++yellow;
        }
    EXPECT_GT(yellow, pixels / 10);
}

}  // namespace
