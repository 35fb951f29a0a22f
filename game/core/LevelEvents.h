#pragma once
// The level's notifications: what happened in play, told to whoever listens.
// The stage pieces and the game manager raise them; the HUD, the screen manager
// and effects listen. Whoever raises one does not know who shows it, so the
// gameplay needs none of the screens.
//
//   // a screen listens while it is shown (UIGameplay.cpp):
//   void OnEnable() override {
//       LevelEvents& events = LevelEvents::Of(gameObject().scene());
//       keysId = events.keysCounted.AddListener([this](int) { UpdateUI(); });
//   }
//   void OnDisable() override {
//       if (LevelEvents* events = LevelEvents::Find(gameObject().scene()))
//           events->keysCounted.RemoveListener(keysId);
//   }
//
// One hub per scene. It is a plain object, not a component: asking for it makes
// no manager and no scene object, so a screen may listen in a test that has no
// GameManager. Listeners run at once, inside the call that raises the event, in
// the order they were added; one may add or remove listeners while it runs.
// Main thread only.
#include "engine/ui/UIEvent.h"

namespace engine {
class Scene;
}

struct LevelEvents {
    // A key was counted; the argument is the level's key count so far.
    engine::UIEvent<int> keysCounted;
    // The level's coins (GameManager's TempMoney) changed; the argument is the new amount.
    engine::UIEvent<int> coinsChanged;
    // The level's result is due on screen: true won (after the walk-in wait), false lost (at once).
    engine::UIEvent<bool> levelFinished;
    // The stage's player now wears this skin (the level load and the shop change it).
    engine::UIEvent<int> skinChanged;

    // The hub of `scene`, made on first use.
    static LevelEvents& Of(const engine::Scene& scene);
    // The hub of `scene` if one was made, else none (for listeners leaving at teardown).
    static LevelEvents* Find(const engine::Scene& scene);
};
