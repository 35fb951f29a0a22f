// The level's notifications between the stage, the game manager and the
// screens: who raises them, who shows them, and that listening or raising makes
// no manager of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "game/core/CoreFixture.h"
#include "game/core/LevelEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/UIGameplay.h"

namespace {

using engine::GameObject;

class LevelEventsTest : public coretest::CoreTest {
protected:
    engine::Sprite sprites[2];

    // A HUD with three key slots, as the gameplay screen has them.
    UIGameplay* MakeHud() {
        GameObject* go = GameObject::Create("Gameplay");
        go->AddComponent<engine::RectTransform>();
        auto* hud = go->AddComponent<UIGameplay>();
        for (const char* name : {"Key0", "Key1", "Key2"}) {
            GameObject* slot = GameObject::Create(name, &go->transform());
            slot->AddComponent<engine::RectTransform>();
            hud->progressBtn.push_back(slot->AddComponent<engine::UIImage>());
        }
        hud->progressSpr = {&sprites[0], &sprites[1]};
        return hud;
    }
    std::string Slots(const UIGameplay& hud) const {
        std::string s;
        for (auto& slot : hud.progressBtn) s += slot->sprite() == &sprites[1] ? 'K' : '-';
        return s;
    }
};

TEST_F(LevelEventsTest, TheHudShowsEachKeyThePlayerCountsWhileItIsShown) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    UIGameplay* hud = MakeHud();
    auto* player = GameObject::Create("Player")->AddComponent<PlayerController>();
    player->totalNumberOfKeys = 3;
    Tick();  // the first frame: the player's count starts at 0
    hud->EnableUI();
    ASSERT_EQ(Slots(*hud), "---");

    player->AddKeyCount();
    EXPECT_EQ(Slots(*hud), "K--");
    player->AddKeyCount();
    EXPECT_EQ(gm->Keycount(), 2);
    EXPECT_EQ(Slots(*hud), "KK-");

    // Hidden, the HUD no longer listens; showing play again draws what was counted.
    hud->gameObject().SetActive(false);
    player->AddKeyCount();
    EXPECT_EQ(Slots(*hud), "KK-");
    hud->gameObject().SetActive(true);
    hud->EnableUI();
    EXPECT_EQ(Slots(*hud), "KKK");

    // A HUD destroyed has left the listeners: counting goes on without it.
    engine::Destroy(&hud->gameObject());
    Tick();
    EXPECT_EQ(LevelEvents::Of(scene()).keysCounted.listenerCount(), 0);
    player->AddKeyCount();
    EXPECT_EQ(gm->Keycount(), 4);
}

TEST_F(LevelEventsTest, ListeningAndRaisingMakeNoManager) {
    // A HUD shown in a scene with no game manager, and a finish and a skin change
    // told with no screen manager: neither manager appears (Instance would have
    // made a holder object, and a screen manager's first frame boots the game).
    MakeHud();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(scene().CountObjectsOfType<UIManager>(true), 0);
    gm->SetIsGameplay(true);
    gm->FinishGame(false);
    LevelEvents::Of(scene()).skinChanged.Invoke(2);
    Tick(3);
    EXPECT_EQ(scene().CountObjectsOfType<UIManager>(true), 0);
    EXPECT_EQ(scene().CountObjectsOfType<GameManager>(true), 1);
}

TEST_F(LevelEventsTest, CoinsChangedTellsEachNewAmountOnce) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<int> told;
    LevelEvents::Of(scene()).coinsChanged.AddListener([&](int coins) { told.push_back(coins); });
    gm->SetTempMoney(10);
    gm->SetTempMoney(10);  // no change, nothing told
    gm->SetTempMoney(60);
    ASSERT_EQ(told, (std::vector<int>{10, 60}));
    gm->SetIsGameplay(true);
    gm->FinishGame(true);  // the win bonus, at once
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), gm->TempMoney());
    EXPECT_GE(told.back(), 260);
    EXPECT_LE(told.back(), 359);
}

TEST_F(LevelEventsTest, OnlyTheManagerInstanceShowsTheResult) {
    // Two screen managers in one scene (tolerated): the one Instance hands out
    // shows LOSE, once. Both are switched off so neither boots.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<std::string> applied;
    for (const char* name : {"UI A", "UI B"}) {
        auto* ui = GameObject::Create(name)->AddComponent<UIManager>();
        ui->SetEnabled(false);
        ui->onStateApplied = [&applied, name](UISTATE state) {
            applied.push_back(std::string(name) + " " + UIStateName(state));
        };
    }
    gm->SetIsGameplay(true);
    gm->FinishGame(false);
    Tick(3);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], std::string(UIManager::Instance()->gameObject().name) + " LOSE");
}

TEST_F(LevelEventsTest, AHubBelongsToOneScene) {
    int calls = 0;
    LevelEvents::Of(scene()).keysCounted.AddListener([&](int) { ++calls; });
    ASSERT_EQ(LevelEvents::Find(scene()), &LevelEvents::Of(scene()));
    // Another scene (another engine) asks: it gets a hub of its own, and the
    // listeners of this one are never called from it.
    engine::Scene other;
    LevelEvents::Of(other).keysCounted.Invoke(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LevelEvents::Find(scene()), nullptr);  // leaving listeners find nothing to remove from
}

}  // namespace
