// The screens' own rules on small hand-built screens: the HUD's key slots, the
// tutorial's pages and saved progress, the settings switches restored at boot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/services/Vibration.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UISettings.h"
#include "game/ui/UITutorial.h"

namespace {

using engine::GameObject;

// Gives each test a bare game manager and a recorder in place of the device's haptics. The screens
// are put together by hand, so only the parts a test wires up exist.
class Screens : public coretest::CoreTest {
protected:
    GameManager* gm = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    // Blank sprites: only their addresses matter, to tell which picture an image shows.
    engine::Sprite sprites[3];

    void SetUp() override {
        coretest::CoreTest::SetUp();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto h = std::make_unique<engine::RecordingHaptics>();
        // Haptics takes ownership in the next line, so this plain pointer is kept for reading the
        // calls. It is good until TearDown installs nothing in its place.
        haptics = h.get();
        engine::Haptics::Install(std::move(h));
        // The switch is static and outlives a test; it is set here and again in TearDown, so a
        // test that turns it off does not affect the next.
        Vibration::vibrationEnabled = true;
    }
    void TearDown() override {
        engine::Haptics::Install(nullptr);
        Vibration::vibrationEnabled = true;
        coretest::CoreTest::TearDown();
    }

    template <class T>
    T* UIObject(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        // The RectTransform goes on before the component that is laid out by it.
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }
};

TEST_F(Screens, KeySlotsFillWithTheKeysCountedAndEmptyOnlyWhenPlayIsShown) {
    GameObject* hud = GameObject::Create("Gameplay");
    hud->AddComponent<engine::RectTransform>();
    auto* ui = hud->AddComponent<UIGameplay>();
    for (const char* name : {"Key0", "Key1", "Key2"})
        ui->progressBtn.push_back(UIObject<engine::UIImage>(name, hud));
    // Index 0 is the empty slot's picture, index 1 the filled one's.
    ui->progressSpr = {&sprites[0], &sprites[1]};
    ui->level = UIObject<engine::Text>("Level", hud);
    // Draws the slots as text, one letter each from left to right, so a failure shows the whole
    // row.
    auto shown = [&] {
        std::string s;
        for (auto& slot : ui->progressBtn) s += slot->sprite() == &sprites[1] ? 'K' : '-';
        return s;
    };

    gm->SetLevel(7);
    gm->SetKeycount(1);
    // EnableUI draws the slots afresh from the count, while UpdateUI only adds to what is there;
    // the steps below tell the two apart.
    ui->EnableUI();
    EXPECT_EQ(ui->level->text(), "7");
    EXPECT_EQ(shown(), "K--");  // a key already counted when play shows
    gm->SetKeycount(2);
    ui->UpdateUI();
    EXPECT_EQ(shown(), "KK-");
    // Resuming from the pause screen redraws nothing: the slots stay as they were,
    // and UpdateUI never empties a slot.
    gm->SetKeycount(0);
    ui->UpdateUI();
    EXPECT_EQ(shown(), "KK-");
    // More keys than slots fill them all and no more.
    gm->SetKeycount(9);
    ui->UpdateUI();
    EXPECT_EQ(shown(), "KKK");
    // The next showing (a new level) starts empty.
    gm->SetKeycount(0);
    ui->EnableUI();
    EXPECT_EQ(shown(), "---");
    // Slots laid out side by side around the centre (no stage: all three shown).
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(ui->progressBtn[0]->gameObject())->anchoredPosition().x,
                    -ui->slotSpacing);
    // With three slots the middle one sits at 0, and the outer two one spacing to either side.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(ui->progressBtn[2]->gameObject())->anchoredPosition().x,
                    ui->slotSpacing);
}

TEST_F(Screens, PauseButtonDoesNothingOutsidePlay) {
    GameObject* hud = GameObject::Create("Gameplay");
    // No buttons, texts or pictures are wired up: outside play, Home() has to return without
    // needing them.
    auto* ui = hud->AddComponent<UIGameplay>();
    gm->SetIsGameplay(false);  // before play, or once the level is won or lost
    ui->Home();
    // An empty record shows that the press did not even give a pulse.
    EXPECT_TRUE(haptics->calls().empty());
}

// Adds a tutorial screen with three pages. The first two make up the first tutorial, the third is
// the later one on its own.
class TutorialScreen : public Screens {
protected:
    UITutorial* ui = nullptr;
    GameObject* screen = nullptr;

    void SetUp() override {
        Screens::SetUp();
        screen = GameObject::Create("Tutorial");
        screen->AddComponent<engine::RectTransform>();
        ui = screen->AddComponent<UITutorial>();
        ui->next = UIObject<engine::Button>("Next", screen);
        ui->prev = UIObject<engine::Button>("Prev", screen);
        ui->desc = UIObject<engine::Text>("Desc", screen);
        ui->tutorialImg = UIObject<engine::UIImage>("Picture", screen);
        // Pictures and texts share one index, the page number, so both lists need the same length
        // and order.
        ui->tutorialSpr = {&sprites[0], &sprites[1], &sprites[2]};
        ui->descStr = {"move", "sight", "traps"};
    }
    // Which page shows, and which of prev / next.
    std::string Shown() {
        // The middle page of a longer run reads "< text >"; a missing arrow means that button is
        // hidden.
        std::string s = ui->desc->text();
        if (ui->prev->gameObject().activeSelf()) s = "< " + s;
        if (ui->next->gameObject().activeSelf()) s += " >";
        return s;
    }
};

TEST_F(TutorialScreen, TheFirstTutorialPagesBackAndForthAndCountsEachShowing) {
    // A count below 2 selects the first tutorial, and each EnableUI adds one. The two showings
    // here take it from 0 to 2, after which that tutorial is no longer due.
    gm->SetTutorialCount(0);
    ui->EnableUI();
    EXPECT_EQ(Shown(), "move >");
    EXPECT_EQ(ui->tutorialImg->sprite(), &sprites[0]);
    EXPECT_EQ(gm->TutorialCount(), 1);
    ui->Next();
    EXPECT_EQ(Shown(), "< sight >");
    EXPECT_EQ(ui->tutorialImg->sprite(), &sprites[1]);
    ui->Prev();
    EXPECT_EQ(Shown(), "move >");
    EXPECT_EQ(ui->page(), 0);
    // Shown again (the second start of play): from page 0, counted again.
    ui->Next();
    ui->EnableUI();
    EXPECT_EQ(Shown(), "move >");
    EXPECT_EQ(gm->TutorialCount(), 2);
    EXPECT_TRUE(gm->Tutorial());  // the later tutorial is still due
    // Every press gave its pulse.
    EXPECT_EQ(haptics->calls().size(), 3u);
}

TEST_F(TutorialScreen, NextOnTheLastPageStartsPlay) {
    gm->SetTutorialCount(1);
    ui->EnableUI();
    // The first press goes from page 0 to page 1, the last of this tutorial; the second press has
    // no page left and starts play.
    ui->Next();
    ui->Next();
    EXPECT_FALSE(screen->activeSelf());  // the tutorial closes itself
    EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(TutorialScreen, TheLaterTutorialIsOnePageShownOnce) {
    // All three are set for this case: the first tutorial is used up, the flag for the later one
    // is still up, and the level is 15.
    gm->SetTutorialCount(2);
    gm->SetTutorial(true);
    gm->SetLevel(15);
    ui->EnableUI();
    EXPECT_EQ(Shown(), "traps >");
    EXPECT_EQ(ui->tutorialImg->sprite(), &sprites[2]);
    // The flag goes down as the page is shown, not when it is closed, so it cannot come up a
    // second time.
    EXPECT_FALSE(gm->Tutorial());
    // Only the first tutorial is counted; this one is tracked by its flag alone.
    EXPECT_EQ(gm->TutorialCount(), 2);
    ui->Next();  // the flag is down: play starts at once
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(TutorialScreen, NothingChangesWhenNoTutorialIsDue) {
    gm->SetTutorialCount(2);
    gm->SetTutorial(false);
    // A marker text: if EnableUI set a page, it would be overwritten.
    ui->desc->SetText("as it was");
    ui->EnableUI();
    EXPECT_EQ(ui->desc->text(), "as it was");
    EXPECT_EQ(gm->TutorialCount(), 2);
}

// Adds a settings screen with three switches. The tests reach them by position: 0 sound, 1 music,
// 2 vibration.
class SettingsScreen : public Screens {
protected:
    UISettings* ui = nullptr;
    GameObject* screen = nullptr;

    void SetUp() override {
        Screens::SetUp();
        screen = GameObject::Create("Settings");
        screen->AddComponent<engine::RectTransform>();
        ui = screen->AddComponent<UISettings>();
        for (const char* name : {"Sound", "Music", "Vibration"}) {
            ToggleData d;
            d.name = name;
            d.toggle = UIObject<engine::Toggle>(name, screen);
            d.handle = UIObject<engine::RectTransform>("Handle", &d.toggle->gameObject());
            // Each knob starts at its "on" place; "off" is the same distance on the other side of
            // the centre.
            d.handle->SetAnchoredPosition({UISettings::KNOB_X, 0});
            d.backgroundOn = UIObject<engine::UIImage>("BackgroundOn", &d.toggle->gameObject());
            ui->toggleData.push_back(d);
        }
    }
};

TEST_F(SettingsScreen, SwitchesSavedOnRunNothingAtBoot) {
    int saves = 0;
    // A listener on each switch stands in for saving. Init() must bring the switches to their
    // saved state without setting it off.
    for (int i = 0; i < 3; ++i) ui->toggleData[i].toggle->onValueChanged.AddListener([&](bool) { ++saves; });
    ui->Init();
    EXPECT_EQ(saves, 0);
    for (auto& d : ui->toggleData) EXPECT_TRUE(d.toggle->isOn());
}

TEST_F(SettingsScreen, AVibrationSwitchSavedOffIsAppliedSilentlyAtBoot) {
    gm->SetVibrate(false);
    // Init() has to work on an inactive screen, because the saved choice counts before the player
    // ever opens the settings.
    screen->SetActive(false);  // hidden at boot
    ui->Init();
    EXPECT_FALSE(ui->toggleData[2].toggle->isOn());
    // The saved choice reaches the service itself, not just the look of the switch.
    EXPECT_FALSE(Vibration::vibrationEnabled);
    EXPECT_TRUE(haptics->calls().empty());
    // Time for the knob and background to reach their "off" state, which must happen even though
    // the screen is hidden.
    RunFor(0.4);
    EXPECT_FLOAT_EQ(ui->toggleData[2].handle->anchoredPosition().x, -UISettings::KNOB_X);
    EXPECT_FLOAT_EQ(ui->toggleData[2].backgroundOn->alpha(), 0);
    EXPECT_FLOAT_EQ(ui->toggleData[0].handle->anchoredPosition().x, UISettings::KNOB_X);  // untouched
}

TEST_F(SettingsScreen, VibrationSwitchPulsesWhenTurnedOffAndNotWhenTurnedOn) {
    ui->Init();
    // Turning off still pulses because vibration is enabled at the moment of the press. When it is
    // turned on again, the press falls while vibration is still disabled, so the count stays at 1.
    ui->toggleData[2].toggle->SetIsOn(false);
    EXPECT_EQ(haptics->calls().size(), 1u);  // the pulse came before the switch
    EXPECT_FALSE(gm->Vibrate());
    ui->toggleData[2].toggle->SetIsOn(true);
    EXPECT_EQ(haptics->calls().size(), 1u);  // none for this press
    // The saved value and the live switch are separate, so both are checked after the change.
    EXPECT_TRUE(gm->Vibrate());
    EXPECT_TRUE(Vibration::vibrationEnabled);
}

}  // namespace
