#pragma once
// The one spacing rule of the game's buttons: the icon and the label are laid out
// as one group, centred on the button's face, with `gap` times the label's font
// size between the icon and the label's first or last letter, whatever the word
// ("Go", "Equipped"). The icon sits on the side its anchors name (left, or right
// when anchored to the right edge); a button whose icon is hidden centres its
// label alone. The label's box shrinks to its text, never past the face's
// `padding` on either side (a longer word then shrinks, as auto-size wants).
//
// Put it on the button beside its children "Icon" (an image) and "Label" (a
// text); Prefabs/UI/Parts/Button does. It moves them only when the word, the
// font size, the icon or the button's width changed.
#include <string>

#include "engine/object/Component.h"

class IconLabel : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "IconLabel";

    float gap = 0.3f;    // between icon and label, in label font sizes
    float padding = 40;  // canvas units kept clear at each side of the face

    void OnEnable() override;
    void LateUpdate() override;
    // Lays the icon and label out now.
    void Arrange();

private:
    std::string laidText;
    float laidWidth = -1, laidSize = -1;
    bool laidIcon = false;
};
