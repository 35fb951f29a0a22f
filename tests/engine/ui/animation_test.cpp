/*
 * Drives UI objects through an Animator clip and through tweens, and checks the result in
 * component values, window bounds and the colours of the drawn vertices. The fixture asks for the
 * tween engine right after the canvas is set up, before a test builds its objects. Each test
 * samples once near half way, with a tolerance because frames need not land on that moment, and
 * once after the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UIFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

class UIAnimation : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TweenEngine::Of(engine);
    }
    // The top byte of the packed vertex colour is its alpha. An empty overlay gives -1, which no
    // real alpha can be, so "nothing drawn" differs from "drawn fully transparent".
    float FirstVertexAlpha() {
        const OverlayList& ol = UI::Overlay();
        return ol.vertices.empty() ? -1.f : static_cast<float>(ol.vertices[0].color >> 24) / 255.f;
    }
};

TEST_F(UIAnimation, PanelCloseStateScalesAndFadesTheWholePanel) {
    GameObject* screen = Rect("Settings", nullptr, {600, 600});
    GameObject* panel = Rect("Panel", screen, {400, 400});
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<UIImage>();
    ImageAt("Icon", panel, {100, 100});
    // Paths are relative to the object with the Animator, so "Panel" is the child of the screen.
    // Both tracks run from 1 to 0 over 1 s.
    std::shared_ptr<const AnimatorController> c = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": {"Close": {"length": 1, "tracks": [
        {"path": "Panel", "property": "scale", "keys": [[0, 1, 1, 1], [1, 0, 0, 0]]},
        {"path": "Panel", "component": "CanvasGroup", "property": "alpha", "keys": [[0, 1], [1, 0]]}]}},
      "states": [{"name": "Idle"}, {"name": "Close", "clip": "Close"}],
      "defaultState": "Idle"})"));
    ASSERT_NE(c, nullptr);
    auto* anim = screen->AddComponent<Animator>();
    anim->SetController(c);
    // This frame lets the controller settle in Idle, which has no clip, so Close starts from an
    // untouched panel.
    Tick();
    anim->Play("Close");
    RunFor(0.5);
    EXPECT_NEAR(panel->GetComponent<CanvasGroup>()->alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(FirstVertexAlpha(), 0.5f, 0.02f);
    // Half of the 400 wide panel, as the scale is near 0.5.
    EXPECT_NEAR(WindowRect(panel).width, 200, 2);
    EXPECT_EQ(panel->GetComponent<UIImage>()->alpha(), 1.f);  // the images keep their own colour
    // The total of 1.1 s is past the 1 s clip.
    RunFor(0.6);
    EXPECT_EQ(FirstVertexAlpha(), -1.f);  // faded out: nothing drawn
}

TEST_F(UIAnimation, TweensFadeImagesMoveKnobsAndFillBars) {
    UIImage* background = ImageAt("BackgroundOn", nullptr, {120, 60});
    Tween::Fade(*background, 0, 0.3f).SetEase(Ease::LINEAR);
    Text* label = Rect("Label")->AddComponent<Text>();
    label->SetText("on");
    Tween::Fade(*label, 0.5f, 0.3f).SetEase(Ease::LINEAR);
    // The switch's knob, moved by its local x.
    GameObject* knob = Rect("Handle", &background->gameObject(), {50, 50}, {19.7f, 0});
    Transform* kt = &knob->transform();
    Tween::To(
        kt, [kt] { return kt->localPosition().x; },
        [kt](float x) {
            kt->SetLocalPosition({x, kt->localPosition().y, kt->localPosition().z});
        },
        -19.7f, 0.3f)
        .SetEase(Ease::LINEAR);
    // The loading bar, to one increment beyond its range.
    Slider* bar = Rect("Bar", nullptr, {400, 30})->AddComponent<Slider>();
    // The slider clamps what the setter gives it, so although the tween ends at 1.1, the bar stops
    // at 1.
    Tween::To(
        bar, [bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, 1.1f, 0.3f)
        .SetEase(Ease::LINEAR);
    RunFor(0.15);
    EXPECT_NEAR(background->alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(label->alpha(), 0.75f, 0.03f);
    // The path from 19.7 to -19.7 crosses 0 half way. The rect is anchored at its parent's centre,
    // so the anchored x follows the local x written by the tween.
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition().x, 0, 0.5f);
    RunFor(0.3);
    EXPECT_EQ(background->alpha(), 0.f);
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, -19.7f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

}  // namespace
