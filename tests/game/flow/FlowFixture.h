#pragma once
// The game's flow on a small stage: a temporary asset root with every screen
// template (each a bare object with a watching stand-in of its screen), 25 stage
// templates and the three sceneries, and a scene built like the main scene:
// managers, canvas, camera rig, turning backdrop with the stage parent, previews.
//
// Everything the flow does lands in one ordered list, `events`: the watchers'
// calls ("MainMenu.EnableUI"), and the trace's loads, states, vibrations and music.
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/CoreFixture.h"
#include "game/flow/UISTATE.h"

class GameManager;
class UIManager;
class AudioManager;

namespace flowtest {

// Written by the watchers and the trace sink of the running fixture.
std::vector<std::string>& Events();
void Record(std::string event);

// The screens in the order the boot creates them after the loading screen.
inline const std::vector<std::string> SCREENS = {"MainMenu", "Gameplay",   "Tutorial", "Pause",
                                                 "Shop",     "Settings",   "Win",      "Lose",
                                                 "Leave",    "Transition", "Raycast"};

class FlowTest : public coretest::CoreTest {
protected:
    std::filesystem::path root;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* canvas = nullptr;

    void SetUp() override;
    void TearDown() override;

    // `path` relative to the asset root, with its extension.
    void Write(const std::string& path, const std::string& text);
    void Remove(const std::string& path);
    // Builds the scene; `withLoadingScreen` places a loading screen on the canvas
    // beforehand, as a scene may.
    void BuildScene(bool withLoadingScreen = false);
    // Builds the scene if needed and runs frames until the boot has ended (the music has started).
    void Boot();
    // Runs frames until `event` is recorded (true) or `seconds` have passed (false).
    bool RunUntil(const std::string& event, double seconds = 10);

    int Count(const std::string& event) const;
    // Index of the first `event` at or after `from`, or -1.
    int IndexOf(const std::string& event, int from = 0) const;
    std::vector<std::string> Matching(const std::string& prefix) const;
    // A state applied through UIState, with the blocker down again.
    void Apply(UISTATE state, float duration = 0);
    void PressBack();
    // Alpha of the transition's full-screen image.
    float TransitionAlpha() const;

    std::vector<std::string>& events = Events();

private:
    std::filesystem::path previousRoot;
    bool built = false;
};

}  // namespace flowtest
