#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace uitest;

namespace {

class UITemplates : public UITest {};

// A screen as the game's templates write one: every UI component set by field name.
const char* SCREEN = R"({
  "name": "Settings",
  "components": [{"type": "RectTransform", "stretch": 0}, {"type": "CanvasGroup", "alpha": 0.5}],
  "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [600, 400],
       "anchoredPosition": [0, 100]},
      {"type": "Image", "sprite": "Sprites/UI#panel", "imageType": "SLICED", "color": "#F4F1EA"}],
     "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
        {"type": "Text", "text": "Reward <sprite=2> 50", "fontSize": 48, "alignment": "MIDDLE_CENTER",
         "color": [0.2, 0.2, 0.3]}]},
      {"name": "Accept", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, -100]},
        {"type": "Image", "sprite": "Sprites/UI#button"},
        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5]}]},
      {"name": "Sound", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 60], "anchoredPosition": [200, 0]},
        {"type": "Image", "sprite": "Sprites/UI#pill"},
        {"type": "Toggle", "isOn": false, "graphic": "Panel/Sound/Knob#Image"}],
       "children": [{"name": "Knob", "position": [19.7, 0, 0],
                     "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, "Image"]}]},
      {"name": "Bar", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 30], "anchoredPosition": [0, -170]},
        {"type": "Slider", "value": 0.75, "maxValue": 2, "fillRect": "Panel/Bar/Fill", "interactable": false}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, "Image"]}]}
    ]}
  ]
})";

TEST_F(UITemplates, ScreensAreBuiltFromTemplateFields) {
    auto t = ObjectTemplate::Parse("Prefabs/UI/Settings", SCREEN);
    ASSERT_NE(t, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    GameObject* screen = Instantiate(*t, &canvasObject->transform());
    ASSERT_NE(screen, nullptr);
    Tick();
    GameObject* panel =
        screen->transform().Find("Panel") ? &screen->transform().Find("Panel")->gameObject() : nullptr;
    ASSERT_NE(panel, nullptr);
    ExpectRectNear(WindowRect(panel), {240, 960 - 100 - 200, 600, 400});
    auto* img = panel->GetComponent<UIImage>();
    EXPECT_EQ(img->type(), ImageType::SLICED);
    EXPECT_FALSE(img->sprite()->placeholder);
    EXPECT_EQ(screen->GetComponent<CanvasGroup>()->alpha(), 0.5f);

    Text* title = screen->transform().Find("Panel/Title")->gameObject().GetComponent<Text>();
    EXPECT_EQ(title->alignment(), TextAnchor::MIDDLE_CENTER);
    ExpectRectNear(WindowRect(&title->gameObject()), {240, 660, 600, 80});

    // The knob's Transform position from the template is kept: its local x is 19.7.
    Toggle* sound = screen->transform().Find("Panel/Sound")->gameObject().GetComponent<Toggle>();
    GameObject* knob = &screen->transform().Find("Panel/Sound/Knob")->gameObject();
    UI::ForceLayout();
    EXPECT_NEAR(knob->transform().localPosition().x, 19.7f, 1e-4f);
    EXPECT_FALSE(sound->isOn());
    EXPECT_EQ(knob->GetComponent<UIImage>()->alpha(), 0.f);  // the toggle's graphic, shown only while on

    // Field order does not matter for the slider: 0.75 stays within 0..2.
    Slider* bar = screen->transform().Find("Panel/Bar")->gameObject().GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_FALSE(bar->interactable());

    int clicks = 0;
    Button* accept = screen->transform().Find("Panel/Accept")->gameObject().GetComponent<Button>();
    accept->onClick.AddListener([&] { ++clicks; });
    Tap(&accept->gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

TEST_F(UITemplates, BadSpritePathsAreFaultsOfTheTemplate) {
    auto t = ObjectTemplate::Parse("Prefabs/UI/Bad",
                                   R"({"components": [{"type": "Image", "sprite": "../Sprites/UI#coin"}]})");
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "refused"), 1);
}

}  // namespace
