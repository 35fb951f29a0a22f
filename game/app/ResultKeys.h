#pragma once
// Keys that end the level being played, for headless scripts only: F9 wins it
// and F10 loses it, through GameManager::FinishGame, exactly as the exit and a
// guard's cone do (ignored unless a level is being played). They let the
// whole-game tests reach the result screens without walking a stage. The window
// build never installs them, so a player cannot skip a level.
namespace engine {
class Engine;
}

class ResultKeys {
public:
    // Installs the check as a frame-start hook of `engine` (after input sampling,
    // which AppServices installs first).
    explicit ResultKeys(engine::Engine& engine);
    ~ResultKeys();
    ResultKeys(const ResultKeys&) = delete;
    ResultKeys& operator=(const ResultKeys&) = delete;

private:
    engine::Engine& engine_;
    int hook_ = 0;
};
