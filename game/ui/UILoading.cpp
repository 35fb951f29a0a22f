#include "game/ui/UILoading.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(UILoading, r) {}

void UILoading::Start() {
    anim = GetComponent<engine::Animator>();
    StartCoroutine(LoadingText());
}

engine::Routine UILoading::LoadingText() {
    static constexpr const char* CAPTIONS[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (;;) {
        for (const char* caption : CAPTIONS) {
            caption_ = caption;
            co_await engine::WaitForSeconds(CAPTION_STEP_SECONDS);
        }
    }
}

void UILoading::AddLoadingBar(float value) {
    currValue_ += value;
    barTarget_ = currValue_ + value;
}

void UILoading::FadeAnimation() {
    StartCoroutine(FadeAnimationRoutine());
}

engine::Routine UILoading::FadeAnimationRoutine() {
    if (anim) anim->Play("Close");
    co_await engine::WaitForSeconds(CLOSE_SECONDS);
    gameObject().SetActive(false);
}
