#pragma once
// The loading screen of the boot: an animated "Loading" caption and a progress
// bar that the boot fills in steps, closed by its "Close" animation at the end.
// Caption, bar and closing run on scaled time (1 during the boot).
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Slider;
class Text;
}  // namespace engine

class UILoading : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UILoading";

    static constexpr float CAPTION_STEP_SECONDS = 0.75f;  // one cycle of four texts: 3 s
    static constexpr float BAR_TWEEN_SECONDS = 0.3f;
    static constexpr float CLOSE_SECONDS = 0.67f;  // the length of the "Close" state

    engine::Ref<engine::Text> loading;  // the caption
    engine::Ref<engine::Slider> loadingBar;

    // Adds one increment. The bar goes to one increment beyond the running total
    // (so 1.1 after the boot's last 0.1), and the bar's range of 0 to 1 limits
    // what shows. (Virtual, as FadeAnimation, so the flow's tests can watch the boot.)
    virtual void AddLoadingBar(float value);
    // Plays "Close" and deactivates the loading screen once it has run.
    virtual void FadeAnimation();
    // The caption cycle: "Loading", "Loading.", "Loading..", "Loading...", again,
    // for as long as the screen is active.
    engine::Routine LoadingText();

    float currValue() const { return currValue_; }
    // Where the bar was last sent (the slider shows it clamped to its range).
    float barTarget() const { return barTarget_; }
    // The caption the cycle is at.
    const std::string& caption() const { return caption_; }

    void Start() override;

private:
    engine::Routine FadeAnimationRoutine();

    engine::Ref<engine::Animator> anim;
    float currValue_ = 0;  // every increment so far; never reset
    float barTarget_ = 0;
    std::string caption_;
};
