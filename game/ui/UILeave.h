#pragma once
// The leave confirmation over the menu, opened by the back key: stay (back to
// the menu once the "Close" animation has run, 0.33 s), or quit at once.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

class UILeave : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UILeave";

    static constexpr float CLOSE_SECONDS = 0.33f;  // the "Close" state's length

    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Button> confirm;

    // Closes the leave screen and returns to the menu (also the back key's answer).
    virtual void Cancel();
    // Quits the game, with no sound: the saved record is already on disk.
    void Confirm();
    // The opening animation is over (an event at its end): the controller rests
    // until the screen is shown again or closes.
    void AnimationDone();

    void Start() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Animator> anim;
};
