#include "game/ui/UIPause.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"

ENGINE_REGISTER_COMPONENT(UIPause, r) {
    r.Field("resume", &UIPause::resume).Field("home", &UIPause::home);
}

void UIPause::Start() {
    if (resume) resume->onClick.AddListener([this] { Resume(); });
    if (home) home->onClick.AddListener([this] { Home(); });
}

void UIPause::Resume() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    engine::Time::SetTimeScale(1);
    UIManager::Instance()->currState = UISTATE::INGAME;
    gameObject().SetActive(false);
}

void UIPause::Home() {
    feedback::Sound(SFX::DECLINE);
    feedback::Pulse();
    engine::Time::SetTimeScale(1);
    UIManager::Instance()->StartTransition(0.f, true);
}
