/*
 * Answers the leave prompt: Cancel plays the closing animation and asks for the menu after
 * CLOSE_SECONDS, while Confirm quits the application. AnimationDone switches the animator off, so
 * OnEnable and Cancel each switch it on again before it has to play.
 */
#include "game/ui/UILeave.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ComponentMethods.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"

ENGINE_REGISTER_COMPONENT(UILeave, r) {
    r.Field("cancel", &UILeave::cancel).Field("confirm", &UILeave::confirm);
}
ENGINE_REGISTER_METHODS(UILeave, m) {
    // Registered under its name so that an animation event can call it.
    m.Method("AnimationDone", &UILeave::AnimationDone);
}

void UILeave::Start() {
    anim = GetComponent<engine::Animator>();
    if (cancel) cancel->onClick.AddListener([this] { Cancel(); });
    if (confirm) confirm->onClick.AddListener([this] { Confirm(); });
}

void UILeave::OnEnable() {
    // The animator is looked up in Start, so an enable that comes before it changes nothing here.
    if (anim) anim->SetEnabled(true);
}

void UILeave::Cancel() {
    feedback::Sound(SFX::DECLINE);
    feedback::Pulse();
    if (engine::Animator* a = anim.get()) {
        a->SetEnabled(true);
        a->Play("Close");
    }
    UIManager::Instance()->UIState(UISTATE::MENU, CLOSE_SECONDS);
}

void UILeave::Confirm() {
    engine::Application::Quit();
}

void UILeave::AnimationDone() {
    if (anim) anim->SetEnabled(false);
}
