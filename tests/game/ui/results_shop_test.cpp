// The win, lose and shop screens on the game's own templates: the main scene is
// booted from the built asset folder, then each test drives one screen.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SkinPreview.h"
#include "game/ui/UILose.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIWin.h"

using namespace engine;

namespace {

class ResultsShopTest : public coretest::CoreTest {
protected:
    std::filesystem::path previousRoot;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        previousRoot = AssetStore::Root();
        AssetStore::ClearCache();
        AssetStore::SetRoot(TIPTOE_BINARY_DIR "/assets");
        UI::SetScreenSize(1080, 1920);
        const auto* t = AssetStore::Load<ObjectTemplate>("Scenes/Main");
        ASSERT_NE(t, nullptr);
        ASSERT_NE(Instantiate(*t), nullptr);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        // The boot: every screen, the saved data, the first MENU.
        for (int i = 0; i < 600 && !(ui->mainMenu && ui->mainMenu->activeSelf()); ++i) Tick();
        ASSERT_TRUE(ui->mainMenu && ui->mainMenu->activeSelf());
        RunFor(0.5);
    }
    void TearDown() override {
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
        CoreTest::TearDown();
    }
    void Show(UISTATE state) {
        ui->UIState(state, 0);
        RunFor(0.7);  // applied, and the opening played
    }
    // Every balance the saved record holds over `seconds`, in order, from now.
    std::vector<int> BalancesFor(double seconds) {
        std::vector<int> seen;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Tick();
            if (seen.empty() ? gm->Money() != start : gm->Money() != seen.back()) seen.push_back(gm->Money());
        }
        return seen;
    }
    void Tap(Button* button) {
        ASSERT_NE(button, nullptr);
        Vec3 c = button->GetComponent<RectTransform>()->WorldCenter();
        UI::TapAt(c.x, c.y);
        Tick(3);
    }
    int start = 0;
};

}  // namespace

TEST_F(ResultsShopTest, AResultPaysItsRewardInSixArrivalsAndHandsOverOneSecondLater) {
    struct Case {
        bool win;
        int reward;  // the win's TempMoney; the lose screen sets its own 50
        std::vector<int> steps;
    };
    const Case cases[] = {{true, 250, {41, 82, 123, 164, 205, 250}}, {false, 0, {8, 16, 24, 32, 40, 50}}};
    // A player who has seen the tutorial: both play transitions go straight into play.
    gm->SetTutorialCount(2);
    gm->SetTutorial(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win ? "win" : "lose");
        gm->SetMoney(1000);
        start = 1000;
        gm->SetTempMoney(c.reward);
        Show(c.win ? UISTATE::WIN : UISTATE::LOSE);
        UIResult* screen = c.win ? static_cast<UIResult*>(ui->uiWin.get()) : ui->uiLose.get();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->reward->text(), "Reward <sprite=2> " + std::to_string(c.win ? 250 : 50));
        EXPECT_EQ(screen->playerCoin->text(), "1000");
        for (auto& coin : screen->getCoin) EXPECT_FALSE(coin->gameObject().activeSelf());

        Button* press = c.win ? ui->uiWin->cont.get() : ui->uiLose->retry.get();
        Tap(press);
        EXPECT_TRUE(ui->raycast->activeSelf());  // the blocker covers the second button
        std::vector<int> want;
        for (int s : c.steps) want.push_back(1000 + s);
        // A second press on the other button hits the blocker.
        Tap(c.win ? ui->uiWin->home.get() : ui->uiLose->cont.get());
        EXPECT_EQ(BalancesFor(1.0), want);
        EXPECT_EQ(screen->playerCoin->text(), std::to_string(want.back()));
        for (auto& coin : screen->getCoin) EXPECT_FALSE(coin->gameObject().activeSelf());
        EXPECT_TRUE(ui->transition->activeSelf());  // the level transition has started
        RunFor(3);                                  // it reloads the level and goes into play
        EXPECT_EQ(ui->currState, UISTATE::INGAME);
        EXPECT_EQ(gm->Money(), want.back());
    }
}

// A balance near the largest int stops there: never a negative balance.
TEST_F(ResultsShopTest, ARewardOnANearlyFullBalanceStopsAtTheLargestInt) {
    gm->SetTutorialCount(2);
    gm->SetTutorial(false);
    start = 2147483397;
    gm->SetMoney(start);
    gm->SetTempMoney(299);
    Show(UISTATE::WIN);
    Tap(ui->uiWin->cont.get());
    std::vector<int> seen = BalancesFor(1.5);
    ASSERT_EQ(seen.size(), 6u);
    for (int balance : seen) EXPECT_GE(balance, start);
    EXPECT_EQ(gm->Money(), 2147483647) << ::testing::PrintToString(seen);
}

TEST_F(ResultsShopTest, TheResultScreensShowTheirPreviewOnlyWhileShown) {
    SkinPreview* preview = ui->winPreview.get();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->gameObject().activeSelf());
    gm->SetSkinUsed(2);
    Show(UISTATE::WIN);
    EXPECT_TRUE(preview->gameObject().activeSelf());
    // Stood in front of the camera: the model turns on its stand, the stand (with
    // the podium and light it holds) keeps facing the camera.
    ASSERT_GT(preview->skinObj.size(), 2u);
    ASSERT_TRUE(preview->skinObj[2]);
    const Transform& model = preview->skinObj[2]->transform();
    Quat stand = preview->transform().rotation(), before = model.rotation();
    RunFor(0.5);
    EXPECT_GT(math::Angle(before, model.rotation()), 20.f);
    EXPECT_LT(math::Angle(stand, preview->transform().rotation()), 0.01f);
    Show(UISTATE::MENU);
    EXPECT_FALSE(preview->gameObject().activeSelf());
}

TEST_F(ResultsShopTest, BuyingASkinThatCostsTheWholeBalanceLeavesNothingAndWearsIt) {
    gm->SetMoney(250);
    Show(UISTATE::SHOP);
    UIShop* shop = ui->uiShop.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->browsedSkin(), 0);
    EXPECT_EQ(shop->equipText->text(), "Equipped");
    ASSERT_NE(shop->ownedBadge.get(), nullptr);
    EXPECT_TRUE(shop->ownedBadge->activeSelf());  // the starter skin is owned: its "0" is no price to pay
    EXPECT_FALSE(shop->buySkin->gameObject().activeSelf());
    EXPECT_FALSE(shop->equipSkin->IsInteractable());

    Tap(shop->next.get());
    EXPECT_EQ(shop->browsedSkin(), 1);
    EXPECT_EQ(shop->price->text(), "<sprite=2> 250");
    EXPECT_EQ(shop->skinImg->sprite(), shop->skinSpr[1]);
    EXPECT_EQ(shop->skinPanelImg->sprite(), shop->skinPanelSpr[0]);
    EXPECT_FALSE(shop->ownedBadge->activeSelf());
    EXPECT_TRUE(shop->buySkin->gameObject().activeSelf());
    EXPECT_TRUE(shop->buySkin->IsInteractable());
    EXPECT_FALSE(shop->equipSkin->gameObject().activeSelf());

    Tap(shop->buySkin.get());
    EXPECT_EQ(gm->Money(), 0);
    EXPECT_EQ(gm->SkinUsed(), 1);
    EXPECT_EQ(gm->TotalSkin(), 1);
    EXPECT_TRUE(gm->skinBought[1]);
    EXPECT_EQ(prefs().GetInt("SaveSkinBought1", 0), 1);
    EXPECT_EQ(shop->money->text(), "0");
    EXPECT_EQ(shop->skinPanelImg->sprite(), shop->skinPanelSpr[2]);
    EXPECT_TRUE(shop->ownedBadge->activeSelf());
    EXPECT_FALSE(shop->buySkin->gameObject().activeSelf());
    EXPECT_TRUE(shop->equipSkin->gameObject().activeSelf());
    EXPECT_FALSE(shop->equipSkin->IsInteractable());
    EXPECT_EQ(shop->equipText->text(), "Equipped");

    // The next skin is out of reach now: its buy button greys, the price turns red.
    Tap(shop->next.get());
    EXPECT_FALSE(shop->buySkin->IsInteractable());
    EXPECT_EQ(shop->price->color(), shop->priceColor[1]);
}

TEST_F(ResultsShopTest, BrowsingWrapsAndAnOwnedSkinCanBeWornAgain) {
    gm->skinBought[3] = true;
    Show(UISTATE::SHOP);
    UIShop* shop = ui->uiShop.get();
    ASSERT_NE(shop, nullptr);
    shop->Prev();
    EXPECT_EQ(shop->browsedSkin(), 5);
    shop->Next();
    EXPECT_EQ(shop->browsedSkin(), 0);
    for (int i = 0; i < 3; ++i) shop->Next();
    EXPECT_EQ(shop->browsedSkin(), 3);
    EXPECT_EQ(shop->equipText->text(), "Equip");
    EXPECT_TRUE(shop->equipSkin->IsInteractable());
    EXPECT_EQ(shop->skinPanelImg->sprite(), shop->skinPanelSpr[1]);

    shop->EquipSkin();
    EXPECT_EQ(gm->SkinUsed(), 3);
    EXPECT_EQ(shop->skinPanelImg->sprite(), shop->skinPanelSpr[2]);
    EXPECT_EQ(shop->equipText->text(), "Equipped");

    // Every skin bought already: buying is off whatever the balance.
    gm->SetTotalSkin(6);
    gm->SetMoney(100000);
    shop->Next();
    EXPECT_FALSE(shop->buySkin->IsInteractable());
    EXPECT_EQ(shop->price->color(), shop->priceColor[1]);
    // Too little money: the press sounds and changes nothing.
    gm->SetTotalSkin(0);
    gm->SetMoney(10);
    shop->BuySkin();
    EXPECT_EQ(gm->Money(), 10);
    EXPECT_FALSE(gm->skinBought[4]);
}

// The menu's one line about the saved game follows the store, and a tap puts it away.
TEST_F(ResultsShopTest, TheMenuSaysWhenProgressCannotBeSavedAndATapDismissesIt) {
    SaveNotice* notice = ui->mainMenu->GetComponentInChildren<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->pill && notice->label);
    EXPECT_FALSE(notice->pill->activeSelf());  // a healthy store says nothing

    PrefsHealth full;
    full.cannotSave = "the disk is full";
    PrefsScope store(std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>(full)));
    Tick();
    EXPECT_TRUE(notice->pill->activeSelf());
    EXPECT_EQ(notice->label->text(), "Progress can't be saved: the disk is full");
    Tap(notice->button.get());
    EXPECT_FALSE(notice->pill->activeSelf());

    PrefsHealth aside;
    aside.keptAside = "prefs.db.unreadable-20260101-000000Z";
    aside.recovered = true;
    PrefsScope damaged(std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>(aside)));
    Tick();
    EXPECT_TRUE(notice->pill->activeSelf());
    EXPECT_EQ(notice->label->text(), "A damaged save was repaired; the old file is kept aside");
    aside.recovered = false;
    EXPECT_EQ(SaveNotice::TextFor(aside), "A damaged save was found and kept aside");
}
