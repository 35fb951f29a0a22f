#include "game/ui/UIMenu.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/services/BalanceFormat.h"
#include "game/ui/Feedback.h"
#include "game/ui/StartPlay.h"
#include "game/ui/TutorialRouting.h"

ENGINE_REGISTER_COMPONENT(UIMenu, r) {
    r.Field("money", &UIMenu::money)
        .Field("settings", &UIMenu::settings)
        .Field("play", &UIMenu::play)
        .Field("shop", &UIMenu::shop);
}

void UIMenu::Start() {
    if (settings) settings->onClick.AddListener([this] { Setting(); });
    if (play) play->onClick.AddListener([this] { Play(); });
    if (shop) shop->onClick.AddListener([this] { Shop(); });
}

void UIMenu::EnableUI() {
    if (money) money->SetText(FormatBalance(GameManager::Instance()->Money()));
}

void UIMenu::Play() {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    GameManager* gm = GameManager::Instance();
    if (MenuPlayShowsTutorial(gm->TutorialCount(), gm->Tutorial(), gm->Level()))
        UIManager::Instance()->UIState(UISTATE::TUTORIAL, 0);
    else
        StartPlayFromMenu();
}

void UIMenu::Setting() {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    UIManager::Instance()->UIState(UISTATE::SETTINGS, 0);
}

void UIMenu::Shop() {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    UIManager::Instance()->UIState(UISTATE::SHOP, 0);
}
