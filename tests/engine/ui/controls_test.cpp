/*
 * Checks toggles and sliders both through their setters and through simulated pointer input.
 * Listeners append what they are told to a list, so a missing or an extra notification shows as
 * well as a wrong value. Pointer input is followed by a frame before the result is read. Positions
 * are in a 1080 by 1920 window, so a rect placed at the canvas centre has its middle at (540,
 * 960).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UIFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace uitest;

namespace {

class Controls : public UITest {};

// The toggle starts switched on, so the first call changes nothing and must stay silent. The check
// mark shows the state through its alpha, 1 or 0.
TEST_F(Controls, ToggleNotifiesOnlyOnAChange) {
    Toggle* t = ImageAt("Switch", nullptr, {120, 60})->gameObject().AddComponent<Toggle>();
    UIImage* check = ImageAt("Check", &t->gameObject(), {40, 40});
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    t->SetIsOn(true);  // already on
    EXPECT_TRUE(seen.empty());
    t->SetIsOn(false);
    t->SetIsOn(false);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(check->alpha(), 0);
    // State and check mark change, but the listener is not called, so the list keeps its single
    // entry.
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(check->alpha(), 1);

    // A click flips it and notifies once.
    Tap(&t->gameObject());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_FALSE(t->isOn());
    t->SetInteractable(false);
    Tap(&t->gameObject());
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

// The listener changes the very list being walked: it removes itself and adds another. The id is
// captured by reference because it is only assigned once AddListener has returned.
TEST_F(Controls, ListenersMayRemoveThemselvesWhileNotified) {
    Toggle* t = ImageAt("Switch", nullptr, {120, 60})->gameObject().AddComponent<Toggle>();
    int a = 0, b = 0, id = 0;
    id = t->onValueChanged.AddListener([&](bool) {
        ++a;
        t->onValueChanged.RemoveListener(id);
        t->onValueChanged.AddListener([&](bool) { ++b; });
    });
    t->SetIsOn(false);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // added during the call: runs from the next one
    t->SetIsOn(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

// The rows run in order on one slider. NaN and infinity arrive when the value is 0 and leave it
// there without a notification; infinity does not go to the upper end as 1.1 does.
TEST_F(Controls, SliderValueIsClampedToItsRange) {
    Slider* s = Rect("Bar", nullptr, {400, 40})->AddComponent<Slider>();
    GameObject* fill = Rect("Fill", &s->gameObject(), {0, 0});
    s->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set, expect;
    };
    const Case cases[] = {{0.3f, 0.3f},
                          {1.1f, 1.f},
                          {-2.f, 0.f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.f},
                          {std::numeric_limits<float>::infinity(), 0.f},
                          {0.5f, 0.5f}};
    for (const Case& c : cases) {
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << c.set;
    }
    // Setting the clamped value again notifies nothing: 0.3, 1, 0, 0.5 were changes.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 1.f, 0.f, 0.5f}));
    // The fill spans from the start to the value.
    ExpectRectNear(WindowRect(fill), {540 - 200, 960 - 20, 200, 40});
    // Lowering the maximum pulls the current 0.5 down to 0.25, which is then the full range.
    s->SetMaxValue(0.25f);
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1.f);
    s->SetWholeNumbers(true);
    s->SetMaxValue(10);
    // With whole numbers on, 6.6 rounds to 7 instead of being cut to 6.
    s->SetValue(6.6f);
    EXPECT_FLOAT_EQ(s->value(), 7.f);
}

// The bar is 400 wide and so spans x from 340 to 740. Pressing at 440 gives 100 / 400 = 0.25.
TEST_F(Controls, SliderFollowsADrag) {
    Slider* s = Rect("Bar", nullptr, {400, 40})->AddComponent<Slider>();
    s->gameObject().AddComponent<UIImage>();
    UI::PointerDown(4, {540 - 100, 960});
    Tick();
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    // This point is beyond the bar's end and below its lower edge, yet the drag goes on because
    // the same pointer pressed it; the value stops at 1.
    UI::PointerMove(4, {540 + 300, 1000});
    Tick();
    EXPECT_FLOAT_EQ(s->value(), 1.f);
    UI::PointerUp(4, {540 + 300, 1000});
    Tick();
    // A slider without interaction (the loading bar) ignores the pointer.
    s->SetInteractable(false);
    // The tap is at the bar's left end and would set 0 if the slider still took input.
    UI::TapAt(540 - 200, 960);
    Tick();
    EXPECT_FLOAT_EQ(s->value(), 1.f);
}

}  // namespace
