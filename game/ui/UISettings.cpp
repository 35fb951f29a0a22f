#include "game/ui/UISettings.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ComponentMethods.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "game/core/DevLog.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"

ENGINE_REGISTER_COMPONENT(UISettings, r) {
    r.Field("accept", &UISettings::accept).Field("toggleData", &UISettings::toggleData);
}
ENGINE_REGISTER_METHODS(UISettings, m) {
    m.Method("DisableUI", &UISettings::DisableUI);
}

void UISettings::Init() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (initialised) return;  // handlers once, however often Init is called
    initialised = true;
    if (accept) accept->onClick.AddListener([this] { Accept(); });
    if (toggleData.size() < 3) {
        DevLog::LogWarning("settings: the template gives " + std::to_string(toggleData.size()) +
                           " switches of the three (sound, music, vibration)");
        return;
    }
    void (UISettings::*handlers[3])(bool) = {&UISettings::Sound, &UISettings::Music, &UISettings::Vibrate};
    for (int i = 0; i < 3; ++i)
        if (engine::Toggle* t = toggleData[i].toggle.get())
            t->onValueChanged.AddListener([this, h = handlers[i]](bool on) { (this->*h)(on); });
    // A toggle that already shows the saved value runs nothing; one that changes
    // runs its handler, silently, the screen being hidden at boot.
    GameManager* gm = GameManager::Instance();
    const bool saved[3] = {gm->Sound(), gm->BGM(), gm->Vibrate()};
    for (int i = 0; i < 3; ++i)
        if (engine::Toggle* t = toggleData[i].toggle.get()) t->SetIsOn(saved[i]);
}

void UISettings::Flip(ToggleData& data, bool active) {
    if (gameObject().activeInHierarchy()) {
        feedback::Sound(SFX::ACCEPT);
        feedback::Pulse();
    }
    if (engine::RectTransform* knob = data.handle.get()) {
        engine::Vec2 to{active ? KNOB_X : -KNOB_X, knob->anchoredPosition().y};
        engine::Tween::To(
            *knob, [knob] { return knob->anchoredPosition(); },
            [knob](engine::Vec2 p) { knob->SetAnchoredPosition(p); }, to, SWITCH_SECONDS);
    }
    if (engine::UIImage* on = data.backgroundOn.get())
        engine::Tween::Fade(*on, active ? 1.f : 0.f, SWITCH_SECONDS);
}

void UISettings::Sound(bool active) {
    Flip(toggleData[0], active);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
}

void UISettings::Music(bool active) {
    Flip(toggleData[1], active);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteBGM(!active);
}

void UISettings::Vibrate(bool active) {
    // The feedback pulse comes before the switch changes: switching vibration on
    // gives none, switching it off gives one.
    Flip(toggleData[2], active);
    GameManager::Instance()->SetVibrate(active);
    Vibration::vibrationEnabled = active;
}

void UISettings::Accept() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    if (anim) anim->Play("Close");
    UIManager::Instance()->UIState(UISTATE::MENU, CLOSE_SECONDS);
}

void UISettings::DisableUI() {
    gameObject().SetActive(false);
}
