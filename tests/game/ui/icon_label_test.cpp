// The buttons' one spacing rule, on the game's own button template: icon and
// label centred as a group with the same gap whatever the word.
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "game/ui/IconLabel.h"

using namespace engine;
using namespace uitest;

namespace {

class IconLabelTest : public UITest {};

// The side is not a setting of IconLabel here: the test expresses it through the icon's anchors,
// and NONE by switching the icon off.
enum class Icon { LEFT, RIGHT, NONE };

struct Case {
    const char* word;
    Icon icon;
    float width;  // of the button
};

// Short and long words on several button widths; the last word is too long for its button and has
// to be held inside the padding.
const Case CASES[] = {
    {"Go", Icon::LEFT, 620},       {"Equipped", Icon::LEFT, 620},
    {"Continue", Icon::LEFT, 720}, {"Next", Icon::RIGHT, 340},
    {"Home", Icon::NONE, 520},     {"Far too long a word for this", Icon::LEFT, 620},
};

TEST_F(IconLabelTest, IconAndLabelAreOneCentredGroupWithTheSameGap) {
    const auto* t = AssetStore::Load<ObjectTemplate>("Prefabs/UI/Parts/Button");
    ASSERT_NE(t, nullptr);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.word);
        GameObject* button = Instantiate(*t, &canvasObject->transform());
        ASSERT_NE(button, nullptr);
        auto* layout = button->GetComponent<IconLabel>();
        ASSERT_NE(layout, nullptr);
        GameObject* icon = &button->transform().Find("Icon")->gameObject();
        GameObject* label = &button->transform().Find("Label")->gameObject();
        auto* text = label->GetComponent<Text>();
        // Width, word and icon are all set before the layout runs, since the arrangement depends
        // on each of them.
        button->GetComponent<RectTransform>()->SetSizeDelta({c.width, 190});
        text->SetText(c.word);
        // Both anchors on the middle of the right edge make this a button with its icon after the
        // word.
        if (c.icon == Icon::RIGHT) icon->GetComponent<RectTransform>()->SetAnchors({1, 0.5f}, {1, 0.5f});
        icon->SetActive(c.icon != Icon::NONE);
        // Brings the rectangles up to date with the new width first, then arranges at once instead
        // of waiting for a frame.
        UI::ForceLayout();
        layout->Arrange();

        const UIRect face = WindowRect(button), i = WindowRect(icon), l = WindowRect(label);
        // Inside the face's padding, and no wider than the word needs.
        EXPECT_GE(l.x, face.x + layout->padding - 0.5f);
        // The half pixel here and below allows for rounding.
        EXPECT_LE(l.x + l.width, face.x + face.width - layout->padding + 0.5f);
        EXPECT_LE(l.width, text->PreferredSize().x + 4.5f);
        float groupLeft = l.x, groupRight = l.x + l.width;
        if (c.icon != Icon::NONE) {
            // Measured between the facing edges: from the icon's right to the label's left, or
            // from the label's right to the icon's left.
            const float gap = c.icon == Icon::LEFT ? l.x - (i.x + i.width) : i.x - (l.x + l.width);
            // The gap is a share of the font size, so it grows and shrinks with the lettering.
            EXPECT_NEAR(gap, layout->gap * text->fontSize(), 0.5f);
            groupLeft = std::min(groupLeft, i.x);
            groupRight = std::max(groupRight, i.x + i.width);
        }
        // Centred means equal space left and right of the group. Without an icon the group is the
        // label alone.
        EXPECT_NEAR(groupLeft - face.x, face.x + face.width - groupRight, 0.5f);
        Destroy(button);
    }
}

TEST_F(IconLabelTest, ANewWordIsLaidOutAgainOnTheNextFrame) {
    const auto* t = AssetStore::Load<ObjectTemplate>("Prefabs/UI/Parts/Button");
    ASSERT_NE(t, nullptr);
    GameObject* button = Instantiate(*t, &canvasObject->transform());
    GameObject* label = &button->transform().Find("Label")->gameObject();
    auto* text = label->GetComponent<Text>();
    text->SetText("Equip");
    // No call to Arrange() in this test: the frame by itself must notice the word.
    Tick();
    const float before = WindowRect(label).width;
    text->SetText("Equipped");  // as the shop swaps it
    Tick();
    // Three more letters need clearly more room; the 20 pixels rule out a mere rounding
    // difference.
    EXPECT_GT(WindowRect(label).width, before + 20);
}

}  // namespace
