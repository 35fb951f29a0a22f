/*
 * Keeps the HUD in step with the level and turns pause requests into a change of screen state.
 * EnableUI empties the slots, lays them out and lets UpdateUI fill those already counted; after
 * that the keysCounted event reruns UpdateUI alone. The pause button and the key polling in Update
 * both end in Home, which makes the last check that play is running.
 */
#include "game/ui/UIGameplay.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/LevelEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/Feedback.h"

ENGINE_REGISTER_COMPONENT(UIGameplay, r) {
    r.Field("pause", &UIGameplay::pause)
        .Field("progressBtn", &UIGameplay::progressBtn)
        .Field("progressSpr", &UIGameplay::progressSpr)
        .Field("level", &UIGameplay::level)
        .Field("keyStrip", &UIGameplay::keyStrip)
        .Field("slotSpacing", &UIGameplay::slotSpacing);
}

void UIGameplay::Start() {
    if (pause) pause->onClick.AddListener([this] { Home(); });
}

void UIGameplay::OnEnable() {
    // The listener captures this, so its id is kept for OnDisable to remove it while the component
    // is not shown.
    keysCountedId =
        LevelEvents::Of(gameObject().scene()).keysCounted.AddListener([this](int) { UpdateUI(); });
}

void UIGameplay::OnDisable() {
    // Find can come back null, and then there is no listener to remove.
    if (LevelEvents* events = LevelEvents::Find(gameObject().scene()))
        events->keysCounted.RemoveListener(keysCountedId);
}

void UIGameplay::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (level) level->SetText(std::to_string(gm->Level()));
    // Without sprites the slots are given a null one, and UpdateUI then leaves them alone.
    engine::Sprite* empty = progressSpr.empty() ? nullptr : progressSpr[0];
    for (auto& slot : progressBtn)
        if (slot) slot->SetSprite(empty);
    LayOutSlots();
    UpdateUI();
}

void UIGameplay::UpdateUI() {
    if (progressSpr.size() < 2) return;
    // Capped at the slots that exist: 5 keys with 3 slots fill indices 0 to 2.
    int keys = std::min<int>(GameManager::Instance()->Keycount(), static_cast<int>(progressBtn.size()));
    for (int i = 0; i < keys; ++i)
        if (engine::UIImage* slot = progressBtn[i].get()) slot->SetSprite(progressSpr[1]);
}

void UIGameplay::LayOutSlots() {
    int shown = static_cast<int>(progressBtn.size());
    // Without a level or player, or with a key total of 0 or less, every slot stays shown; a total
    // above the slot count shows no more than there are.
    if (LevelController* stage = GameManager::Instance()->LevelController())
        if (PlayerController* player = stage->playerControl.get())
            if (player->totalNumberOfKeys > 0) shown = std::min(shown, player->totalNumberOfKeys);
    for (int i = 0; i < static_cast<int>(progressBtn.size()); ++i) {
        engine::UIImage* slot = progressBtn[i].get();
        if (!slot) continue;
        slot->gameObject().SetActive(i < shown);
        if (auto* rect = engine::RectTransform::Of(slot->gameObject())) {
            engine::Vec2 p = rect->anchoredPosition();
            // Centres lie evenly about x = 0: at spacing 130, three slots stand at -130, 0 and
            // 130, two at -65 and 65. The y set in the template is kept.
            rect->SetAnchoredPosition({(i - (shown - 1) * 0.5f) * slotSpacing, p.y});
        }
    }
    if (engine::RectTransform* strip = keyStrip.get()) {
        engine::Vec2 size = strip->sizeDelta();
        // One spacing for each shown slot plus 60 in all, so three slots at 130 give 450; with no
        // slots the strip keeps the width for one.
        strip->SetSizeDelta({std::max(shown, 1) * slotSpacing + 60, size.y});
    }
}

void UIGameplay::Update() {
    using engine::Input;
    if (!Input::GetKeyDown(engine::KeyCode::P) && !Input::GetGamepadButtonDown(engine::GamepadButton::START))
        return;
    UIManager* ui = UIManager::Instance();
    if (ui->currState != UISTATE::INGAME || (ui->raycast && ui->raycast->activeSelf())) return;
    // A key press calls Home directly rather than through the button, so the button's interactable
    // state has to be checked here.
    if (pause && !pause->interactable()) return;
    Home();
}

void UIGameplay::Home() {
    GameManager* gm = GameManager::Instance();
    if (!gm->IsGameplay()) return;  // before play starts, and once the level is won or lost
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    UIManager::Instance()->UIState(UISTATE::PAUSE, 0);
}
