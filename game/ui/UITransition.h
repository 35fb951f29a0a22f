#pragma once
// The full-screen fade: covers the screen, does its work while covered (reload
// the level and choose the next screen, or only switch screens), then uncovers
// it and deactivates its own panel. Only `background`'s alpha is driven; its
// colour comes from the template.
//
// Everything runs on real time (fades unscaled), so a transition also runs while
// the game is paused. The panel must be active for a transition to start: the
// screen manager activates it before it starts the menu or play transition.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/flow/UISTATE.h"

namespace engine {
class UIImage;
}

class UITransition : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UITransition";

    static constexpr float COVER_SECONDS = 0.3f;
    static constexpr float HOLD_SECONDS = 0.1f;     // covered, after the next screen was asked for
    static constexpr float UNCOVER_SECONDS = 0.7f;  // after a level reload
    static constexpr float SCREEN_UNCOVER_SECONDS = 0.3f;

    // The full-screen image; only its alpha is driven.
    engine::Ref<engine::UIImage> background;

    // The screen transition on this (active) panel: cover, UIState(state), uncover.
    void StartTransition(UISTATE state);

    // The menu transition: after `delay` real seconds cover, LoadLevel(retry) to its
    // end, the menu, uncover.
    engine::Routine StartTransitionRoutine(float delay, bool retry);
    // The play transition: the same, ending in the tutorial when one is due, else in play.
    engine::Routine StartTransitionRoutine(bool retry, float delay);
    // The screen transition.
    engine::Routine StartTransitionRoutine(UISTATE state);

private:
    void Fade(float alpha, float seconds, bool thenDeactivate);
    // Covers after `delay` and reloads the level: the first half of both level transitions.
    engine::Routine CoverAndLoad(float delay, bool retry);
};
