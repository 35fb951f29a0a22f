/*
 * Checks what the back key does in each state of the game's flow. The tests boot the staged scene,
 * bring it into a state, press back and read the ordered event list. On the menu the key vibrates
 * and opens the leave screen; on the leave and settings screens it calls their own handlers;
 * elsewhere, or while a change is pending, it does nothing.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/flow/UIManager.h"
#include "game/services/Vibration.h"

using namespace engine;
using flowtest::FlowTest;

TEST_F(FlowTest, BackKeyOnTheMenuVibratesThenOpensTheLeaveScreen) {
    Boot();
    // The boot has already filled the list, so the searches start from here.
    int before = static_cast<int>(events.size());
    PressBack();
    ASSERT_GE(IndexOf("state LEAVE", before), 0);
    int vibrate = IndexOf("vibrate 25", before);
    ASSERT_GE(vibrate, 0);
    EXPECT_LT(vibrate, IndexOf("state LEAVE", before));
    EXPECT_TRUE(ui->leave->activeSelf());
    EXPECT_TRUE(ui->mainMenu->activeSelf());
}

TEST_F(FlowTest, BackKeyClosesTheLeaveAndSettingsScreensThroughTheirOwnHandlers) {
    Boot();
    Apply(UISTATE::LEAVE);
    PressBack();
    EXPECT_EQ(Count("Leave.Cancel"), 1);
    Apply(UISTATE::MENU);
    Apply(UISTATE::SETTINGS);
    PressBack();
    EXPECT_EQ(Count("Settings.Accept"), 1);
    EXPECT_EQ(Count("vibrate 25"), 0);  // only the menu's answer vibrates here
}

TEST_F(FlowTest, BackKeyDoesNothingInTheOtherStates) {
    Boot();
    for (UISTATE s :
         {UISTATE::INGAME, UISTATE::WIN, UISTATE::LOSE, UISTATE::SHOP, UISTATE::PAUSE, UISTATE::TUTORIAL}) {
        Apply(s);
        // Taken after Apply, because applying a state records events itself.
        size_t before = events.size();
        PressBack();
        // Leaves time for a delayed reaction to show up too.
        RunFor(0.1);
        EXPECT_EQ(events.size(), before) << UIStateName(s);
        EXPECT_EQ(ui->currState, s);
    }
}

TEST_F(FlowTest, BackKeyIsIgnoredWhileAChangeIsPending) {
    Boot();
    ui->UIState(UISTATE::MENU, 0.5f);
    PressBack();
    // Outlasts the 0.5 s change, so a back press that was merely postponed would be noticed.
    RunFor(0.6);
    EXPECT_EQ(Count("vibrate 25"), 0);
    EXPECT_EQ(Count("state LEAVE"), 0);
}

TEST_F(FlowTest, BackKeyIsIgnoredUntilTheBootHasMadeTheBlockerAndTheLeaveScreen) {
    BuildScene();
    Tick();
    PressBack();  // the menu is the current state, but there is no leave screen yet
    // The scene is already built, so this only runs the boot to its end; the early press must not
    // take effect afterwards.
    Boot();
    EXPECT_EQ(Count("vibrate 25"), 0);
    EXPECT_EQ(Count("state LEAVE"), 0);
}

TEST_F(FlowTest, BackKeyWithVibrationOffStillOpensTheLeaveScreen) {
    Boot();
    Vibration::vibrationEnabled = false;
    PressBack();
    EXPECT_EQ(Count("state LEAVE"), 1);
    EXPECT_EQ(Count("vibrate 25"), 0);
}
