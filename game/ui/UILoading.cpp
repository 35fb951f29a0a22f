/*
 * Runs the loading screen: a caption that keeps cycling, a bar that slides towards its latest
 * target, and a closing animation after which the object deactivates itself. Start launches the
 * caption and zeroes the bar; AddLoadingBar and FadeAnimation then act when called.
 */
#include "game/ui/UILoading.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(UILoading, r) {
    r.Field("loading", &UILoading::loading).Field("loadingBar", &UILoading::loadingBar);
}

void UILoading::Start() {
    anim = GetComponent<engine::Animator>();
    StartCoroutine(LoadingText());
    if (loadingBar) loadingBar->SetValue(0);
}

engine::Routine UILoading::LoadingText() {
    static constexpr const char* CAPTIONS[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (;;) {
        for (const char* caption : CAPTIONS) {
            caption_ = caption;
            if (loading) loading->SetText(caption_);
            co_await engine::WaitForSeconds(CAPTION_STEP_SECONDS);
        }
    }
}

void UILoading::AddLoadingBar(float value) {
    currValue_ += value;
    // The target runs one step ahead of the running sum: two calls with 0.25 bring the sum to 0.25
    // and 0.5 but aim the bar at 0.5 and 0.75.
    barTarget_ = currValue_ + value;
    // Earlier bar tweens run on; the newer one wins where they overlap.
    if (engine::Slider* bar = loadingBar.get())
        engine::Tween::To(
            *bar, [bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, barTarget_,
            BAR_TWEEN_SECONDS);
}

void UILoading::FadeAnimation() {
    StartCoroutine(FadeAnimationRoutine());
}

engine::Routine UILoading::FadeAnimationRoutine() {
    if (anim) anim->Play("Close");
    // The object has to stay active for this wait, or the closing animation would not be seen;
    // without an animator the wait still runs.
    co_await engine::WaitForSeconds(CLOSE_SECONDS);
    gameObject().SetActive(false);
}
