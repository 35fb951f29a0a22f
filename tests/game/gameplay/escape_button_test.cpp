/*
 * Plays through floor buttons, both the kind that counts a key and the kind that moves a trap,
 * with real players, guards and pushed crates. A test places its objects, steps once to start
 * them, then moves a body into the trigger volume and steps again so that physics reports the
 * entry. Flag, sound and particle request are checked right after the entry; cap and trap are
 * checked later because they take time to move. Sounds land in one shared list of strings, so
 * order and number can both be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/PiecesFixture.h"

using namespace engine;

namespace {

// Buttons with the real player and guards of the gameplay fixture, and sounds.
class ButtonTest : public gameplaytest::GameplayTest {
protected:
    piecestest::SoundBoard sounds;
    std::vector<std::string> events;
    // Buttons and renderers point at these two members, so they live as long as the fixture; the
    // tests recognise them by name.
    Material released, pressed;

    void SetUp() override {
        GameplayTest::SetUp();
        sounds.Install(events);
        // Lets the sound set-up settle, then drops what it logged, so that each test begins with
        // an empty list and can compare exact counts.
        RunFor(0.5);
        events.clear();
        released.name = "Released";
        pressed.name = "Pressed";
    }
    void TearDown() override {
        // Undone in the reverse order of the set-up: the sounds stop writing to the list before
        // the stage beneath them goes.
        sounds.Uninstall();
        AssetStore::ClearCache();
        GameplayTest::TearDown();
    }
    // A button at `at` under its own holder, with cap, hitbox and cap renderer.
    EscapeButton* Button(Vec3 at, bool trapButton, GameObject* trap = nullptr) {
        // Each button gets its own holder because its particles are parented there, and because
        // destroying the holder removes the button with all its parts.
        GameObject* holder = GameObject::Create("Buttons", &stageRoot->transform());
        GameObject* go = GameObject::Create("Button", &holder->transform());
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 0.5f, 1};
        auto* b = go->AddComponent<EscapeButton>();
        b->isTrapButton = trapButton;
        b->trap = trap;
        GameObject* cap = GameObject::Create("Cap", &go->transform());
        // The cap is placed in world space, and the tests read its world height against the bare
        // constants, so buttons have to stand at height 0 for those checks to hold.
        cap->transform().SetPosition(at + Vec3(0, EscapeButton::CAP_RELEASED_Y, 0));
        b->pressedButton = cap;
        b->pressedButtonMeshRenderer = cap->AddComponent<MeshRenderer>();
        b->pressedButtonMeshRenderer->SetSharedMaterial(&released);
        b->pressedButtonHitbox = GameObject::Create("Hitbox", &go->transform());
        b->firstMaterial = &released;
        b->secondMaterial = &pressed;
        return b;
    }
    // A trap under the floor, tagged "Trap", with a trigger volume.
    GameObject* Trap(Vec3 at) {
        GameObject* trap = Trigger("Trap", at + Vec3(0, EscapeButton::TRAP_LOWERED_Y, 0), {1, 1, 1});
        return trap;
    }
    GameObject* Crate(Vec3 at) {
        GameObject* go = GameObject::Create("Crate", &stageRoot->transform());
        go->tag = "Obstacle";
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        // Kinematic, so the crate stays where the test puts it and neither gravity nor contacts
        // carry it off.
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    static float CapY(EscapeButton* b) { return b->pressedButton->transform().position().y; }
    static const std::string& CapLook(EscapeButton* b) {
        return b->pressedButtonMeshRenderer->sharedMaterial()->name;
    }
    int Count(const std::string& e) const { return piecestest::CountOf(events, e); }
};

TEST_F(ButtonTest, KeysFromAButtonAndAPickUpOpenTheExitInEitherOrder) {
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button first" : "pick-up first");
        // The door and the manager's key count outlast a round of this loop, so both are reset:
        // the door here, the count at the end.
        door->opened = 0;
        gameplaytest::WatchPlayer* player = MakePlayer({-10, 0, 0});
        player->totalNumberOfKeys = 2;
        EscapeButton* button = Button({0, 0, 0}, false);
        GameObject* key = Trigger("Key", {0, 0, 6});
        Step();
        Vec3 first = buttonFirst ? Vec3(0, 0, 0) : Vec3(0, 0, 6);
        Vec3 second = buttonFirst ? Vec3(0, 0, 6) : Vec3(0, 0, 0);
        player->transform().SetPosition(first);
        Step(3);
        EXPECT_EQ(gm->Keycount(), 1);
        EXPECT_EQ(door->opened, 0);
        EXPECT_FALSE(player->finishArrow->activeSelf());
        player->transform().SetPosition(second);
        Step(3);
        EXPECT_EQ(gm->Keycount(), 2);
        EXPECT_EQ(door->opened, 1);
        EXPECT_TRUE(player->finishArrow->activeSelf());
        EXPECT_TRUE(button->isPressed);
        Destroy(&player->gameObject());
        // The parent is the holder, so this takes the button and its cap along. The step after the
        // destroys lets them take effect before the next round places new objects on the same
        // spots.
        Destroy(&button->transform().parent()->gameObject());
        Destroy(key);
        Step();
        gm->SetKeycount(0);
    }
}

TEST_F(ButtonTest, APushedCrateCountsAKeyOnceAndALaterEntryDoesNothing) {
    gameplaytest::WatchPlayer* player = MakePlayer({-10, 0, 0});
    // With three keys needed, the single one counted here cannot complete the set.
    player->totalNumberOfKeys = 3;
    EscapeButton* button = Button({0, 0, 0}, false);
    GameObject* crate = Crate({5, 0, 0});
    Step();
    crate->transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(player->keys(), 1);
    EXPECT_EQ(Count("sfx SwitchOn"), 1);
    // An assertion, not an expectation, because the lines after it index the first request and
    // must not run on an empty list.
    ASSERT_EQ(particles->requests.size(), 1u);
    EXPECT_EQ(particles->requests[0].obj, "CheckpointBlue");
    EXPECT_EQ(particles->requests[0].time, 0);
    EXPECT_EQ(particles->requests[0].parent, button->transform().parent());
    EXPECT_FALSE(button->pressedButtonHitbox->activeSelf());
    RunFor(0.3);
    EXPECT_NEAR(CapY(button), EscapeButton::CAP_PRESSED_Y, 1e-4);
    EXPECT_EQ(CapLook(button), "Pressed");

    // Out and in again, by the crate and by the player: nothing more.
    crate->transform().SetPosition({5, 0, 0});
    // The crate has to be seen outside for a while, or putting it back would not be a new entry.
    Step(2);
    crate->transform().SetPosition({0, 0, 0});
    player->transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(player->keys(), 1);
    EXPECT_EQ(Count("sfx SwitchOn"), 1);
    EXPECT_EQ(particles->requests.size(), 1u);
}

TEST_F(ButtonTest, ATrapButtonTogglesOnEveryEntryAndTheTrapFollowsTheCap) {
    GameObject* trap = Trap({0, 0, 4});
    EscapeButton* button = Button({0, 0, 0}, true, trap);
    GameObject* crate = Crate({5, 0, 0});
    Step();
    // On a trap button pressing plays "SwitchOff" and releasing plays "SwitchOn", whereas a key
    // button plays "SwitchOn" when pressed.
    const char* sounds[] = {"sfx SwitchOff", "sfx SwitchOn", "sfx SwitchOff"};
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        crate->transform().SetPosition({0, 0, 0});
        Step(3);
        ASSERT_EQ(events.size(), static_cast<size_t>(entry + 1));
        EXPECT_EQ(events.back(), sounds[entry]);
        EXPECT_EQ(particles->requests.back().obj, "CheckpointPink");
        // Entries 0 and 2 press and entry 1 releases, so "entry != 1" stands for pressed here and
        // below.
        EXPECT_EQ(button->isPressed, entry != 1);
        // Until the cap arrives the trap stays where it was.
        float before = trap->transform().position().y;
        // With the three steps before it this makes 0.16 s, when the cap is still moving. The 0.8
        // s that follow cover the rest of the cap's way and then the trap's.
        RunFor(0.1);
        EXPECT_FLOAT_EQ(trap->transform().position().y, before);
        RunFor(0.8);
        EXPECT_NEAR(trap->transform().position().y, entry != 1 ? 0.f : EscapeButton::TRAP_LOWERED_Y, 1e-4);
        EXPECT_EQ(CapLook(button), entry != 1 ? "Pressed" : "Released");
        crate->transform().SetPosition({5, 0, 0});
        Step(2);
    }
    EXPECT_EQ(particles->requests.size(), 3u);
}

// The flag and the sounds switch at each entry, but the cap's moves take longer than the 0.08 s
// between the two. The checks after 1.5 s show that the pressing move, though still running at the
// second entry, does not leave cap, look or trap in the pressed state.
TEST_F(ButtonTest, TwoEntriesWithinTheCapsMoveBothPlayOutAndTheLastDecides) {
    GameObject* trap = Trap({0, 0, 4});
    EscapeButton* button = Button({0, 0, 0}, true, trap);
    GameObject* crate = Crate({5, 0, 0});
    Step();
    crate->transform().SetPosition({0, 0, 0});
    Step(2);
    crate->transform().SetPosition({5, 0, 0});
    Step(2);
    crate->transform().SetPosition({0, 0, 0});
    Step(2);  // two entries 0.08 s apart
    EXPECT_EQ(events, (std::vector<std::string>{"sfx SwitchOff", "sfx SwitchOn"}));
    EXPECT_FALSE(button->isPressed);
    RunFor(1.5);
    EXPECT_NEAR(CapY(button), EscapeButton::CAP_RELEASED_Y, 1e-4);
    EXPECT_EQ(CapLook(button), "Released");
    EXPECT_NEAR(trap->transform().position().y, EscapeButton::TRAP_LOWERED_Y, 1e-4);
}

TEST_F(ButtonTest, AButtonThatStartsPressedShowsItButCountsNothing) {
    gameplaytest::WatchPlayer* player = MakePlayer({-10, 0, 0});
    player->totalNumberOfKeys = 1;
    GameObject* trap = Trap({0, 0, 4});
    EscapeButton* key = Button({0, 0, 0}, false);
    EscapeButton* trapButton = Button({0, 0, 8}, true, trap);
    // Set before the first frame, so the buttons find the flag already up when they start.
    key->isPressed = trapButton->isPressed = true;
    RunFor(0.1);
    // The cap glides down at the start instead of jumping: after 0.1 s it is still above its
    // pressed height, and after 0.3 s it is there.
    EXPECT_GT(CapY(key), EscapeButton::CAP_PRESSED_Y + 1e-3);
    RunFor(0.2);
    for (EscapeButton* b : {key, trapButton}) {
        EXPECT_NEAR(CapY(b), EscapeButton::CAP_PRESSED_Y, 1e-4);
        EXPECT_EQ(CapLook(b), "Pressed");
    }
    EXPECT_EQ(player->keys(), 0);
    // A trap button that starts pressed does not raise its trap; only an entry moves it, and the
    // next one is a release, which leaves the trap down.
    EXPECT_NEAR(trap->transform().position().y, EscapeButton::TRAP_LOWERED_Y, 1e-4);
    EXPECT_TRUE(events.empty());

    // Its next entry releases it.
    player->transform().SetPosition({0, 0, 8});
    Step(3);
    EXPECT_FALSE(trapButton->isPressed);
    EXPECT_EQ(events, (std::vector<std::string>{"sfx SwitchOn"}));
    RunFor(1);
    EXPECT_EQ(CapLook(trapButton), "Released");
    EXPECT_NEAR(trap->transform().position().y, EscapeButton::TRAP_LOWERED_Y, 1e-4);
}

TEST_F(ButtonTest, ARaisedTrapStopsAStandingGuardForGood) {
    EnemyMovement* guard = MakeGuard({0, 0, 4});
    guard->turnAngles = {0, 90};
    GameObject* trap = Trap({0, 0, 4});
    EscapeButton* button = Button({0, 0, -4}, true, trap);
    gameplaytest::WatchPlayer* player = MakePlayer({-10, 0, -4});
    gm->SetIsGameplay(false);  // the stick stays out of it; buttons work in play or not
    // It turns to and fro while the trap is down.
    Step();
    Quat start = guard->transform().rotation();
    // Keeps the largest angle seen over 100 steps, or 2 s. The guard swings between 0 and 90, so a
    // single reading could catch it back at its first heading.
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        widest = std::max(widest, math::Angle(start, guard->transform().rotation()));
    }
    EXPECT_NEAR(widest, 90, 0.5);
    EXPECT_FALSE(guard->trapIcon->activeSelf());

    player->transform().SetPosition({0, 0, -4});
    Step(3);
    // Without the press the trap never rises and the checks below would mean nothing, so the test
    // ends here if it fails.
    ASSERT_TRUE(button->isPressed);
    RunFor(0.5);  // the cap arrives and the trap comes up into the guard
    EXPECT_TRUE(guard->trapIcon->activeSelf());
    Quat stopped = guard->transform().rotation();
    // Four seconds would hold several turns at one a second, so an unchanged rotation means the
    // guard has stopped for good and is not just in a pause.
    RunFor(4);
    EXPECT_LT(math::Angle(stopped, guard->transform().rotation()), 1e-3);
    EXPECT_FALSE(guard->trapIcon->activeSelf());  // the icon shows for about a second
}

}  // namespace
