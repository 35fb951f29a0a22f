#include "game/ui/UIResult.h"

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Chronos.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/SkinPreview.h"

void StartMenuTransition() {
    if (UIManager* ui = UIManager::Instance()) ui->StartTransition(0.f, true);
}

void StartPlayTransition() {
    if (UIManager* ui = UIManager::Instance()) ui->StartTransition(false, 0.f);
}

void UIResult::OnEnable() {
    if (SkinPreview* preview = Preview()) preview->Show();
    GameManager* gm = GameManager::Instance();
    engine::Transform* player = gm ? gm->Player() : nullptr;
    if (player && player->gameObject().activeSelf()) {
        hiddenPlayer = &player->gameObject();
        hiddenPlayer->SetActive(false);
    }
}

void UIResult::OnDisable() {
    if (SkinPreview* preview = Preview()) preview->Hide();
    if (engine::GameObject* player = hiddenPlayer.get()) player->SetActive(true);
    hiddenPlayer.reset();
}

void UIResult::LateUpdate() {
    if (!previewSpot) return;
    if (SkinPreview* preview = Preview()) preview->StandIn(*previewSpot);
}

void UIResult::ShowRewardAndBalance() {
    GameManager* gm = GameManager::Instance();
    if (reward) reward->SetText("Reward <sprite=2> " + std::to_string(gm->TempMoney()));
    if (playerCoin) playerCoin->SetText(std::to_string(gm->Money()));
}

void UIResult::Collect(void (*transition)()) {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    GameManager* gm = GameManager::Instance();
    temp = gm->TempMoney() / COIN_COUNT;
    tempTotalCoin = SaturatingAdd(gm->Money(), gm->TempMoney());
    GetMoneyAnimation();
    Chronos::WaitOnRealtimeSecond(transition, TRANSITION_DELAY);
}

void UIResult::GetMoneyAnimation() {
    if (UIManager* ui = UIManager::Instance()) ui->RaycastTarget(true);
    // The flight's own arrival count, shared by its coins' callbacks.
    auto j = std::make_shared<int>(0);
    engine::Ref<UIResult> self(this);
    const int last = static_cast<int>(getCoin.size()) - 1;
    const engine::Vec3 target = coinObj ? coinObj->transform().position() : transform().position();
    for (int i = 0; i < static_cast<int>(getCoin.size()); ++i) {
        engine::RectTransform* coin = getCoin[i].get();
        if (!coin) continue;
        coin->gameObject().SetActive(true);
        coin->SetAnchoredPosition(engine::Vec2(0, 0));
        // Upper ends excluded, as the burst was designed.
        float x = static_cast<float>(engine::Random::Range(-80, 80));
        float y = static_cast<float>(engine::Random::Range(-120, 120));
        engine::Tween::BlendableMoveBy(coin->transform(), engine::Vec3(x, y, 0), BURST_SECONDS);
        engine::Tween::Move(coin->transform(), target, FLIGHT_SECONDS + FLIGHT_STEP_SECONDS * i)
            .SetDelay(FLIGHT_DELAY)
            .OnComplete([self, j, last] {
                UIResult* screen = self.get();
                if (!screen) return;
                feedback::Sound(SFX::COIN);
                if (*j < static_cast<int>(screen->getCoin.size()) && screen->getCoin[*j])
                    screen->getCoin[*j]->gameObject().SetActive(false);
                GameManager* gm = GameManager::Instance();
                if (*j == last)
                    gm->SetMoney(screen->tempTotalCoin);
                else
                    gm->SetMoney(SaturatingAdd(gm->Money(), screen->temp));
                ++*j;
                feedback::Pulse();
                if (screen->playerCoin) screen->playerCoin->SetText(std::to_string(gm->Money()));
            });
    }
}
