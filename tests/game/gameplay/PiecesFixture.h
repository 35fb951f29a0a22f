#pragma once
// Stage pieces on a small stage: a temporary asset root with the project's layers
// and tags and the four effect templates; a scene with GameManager, a loaded
// AudioManager (SoundBoard) and a stage root with its LevelController under which
// a test builds its pieces.
//
// Sounds and loads land in one ordered list, `events` ("sfx SwitchOn",
// "load Prefabs/VFX/CheckpointBlue").
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/CoreFixture.h"

class GameManager;
class LevelController;
namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace piecestest {

// The eight sound effects as clips in the store, a recording audio back end and
// an AudioManager that has loaded them; sounds played and assets loaded go to
// `events`. Install before the test's frames, then let half a second run (the
// clips arrive one physics step apart); Uninstall in TearDown.
class SoundBoard {
public:
    void Install(std::vector<std::string>& events);
    void Uninstall();
};

class PiecesTest : public coretest::CoreTest {
protected:
    std::filesystem::path root;
    GameManager* gm = nullptr;
    engine::GameObject* stage = nullptr;
    LevelController* level = nullptr;
    std::vector<std::string> events;

    void SetUp() override;
    void TearDown() override;

    // `path` relative to the asset root, with its extension.
    void Write(const std::string& path, const std::string& text);
    // An object under the stage root (or `parent`) at world position `at`.
    engine::GameObject* Make(const std::string& name, const engine::Vec3& at = {0, 0, 0},
                             engine::GameObject* parent = nullptr);
    // A kinematic body with a unit box collider: something that walks into triggers.
    engine::GameObject* Walker(const std::string& name, const std::string& tag, const engine::Vec3& at);
    // A static trigger box of `size` on `go`.
    engine::Collider* TriggerBox(engine::GameObject* go, const engine::Vec3& size);
    // Runs frames of 1/60 s for `seconds` of real time.
    void Run(double seconds) { RunFor(seconds); }
    int Count(const std::string& event) const;

private:
    std::filesystem::path previousRoot;
    SoundBoard sounds;
};

int CountOf(const std::vector<std::string>& events, const std::string& event);

}  // namespace piecestest
