#pragma once
// The settings panel over the menu: the sound, music and vibration switches and
// the accept button. Each switch slides its knob, fades its green track and
// takes effect (and is saved) the moment it is flipped.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/ui/ToggleData.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

class UISettings : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UISettings";

    static constexpr float KNOB_X = 19.7f;          // local x of the knob when on (minus when off)
    static constexpr float SWITCH_SECONDS = 0.3f;   // knob slide and track fade
    static constexpr float CLOSE_SECONDS = 0.416f;  // the "Close" state's length

    engine::Ref<engine::Button> accept;
    std::vector<ToggleData> toggleData;  // 0 sound effects, 1 music, 2 vibration (the template gives three)

    // Once, at boot, after the saved data is loaded: the handlers, then the saved
    // values. A switch saved off is applied then, silently (the screen is hidden).
    virtual void Init();
    // Closes the panel and returns to the menu (also the back key's answer).
    virtual void Accept();

    void Sound(bool active);
    void Music(bool active);
    void Vibrate(bool active);
    // Hides the panel (an animation event may call it).
    void DisableUI();

private:
    // Feedback while visible, then the knob and the track follow `active`.
    void Flip(ToggleData& data, bool active);

    engine::Ref<engine::Animator> anim;
    bool initialised = false;
};
