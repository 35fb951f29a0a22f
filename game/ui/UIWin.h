#pragma once
// The win screen: the level's reward (the coins picked up plus the win bonus),
// the balance, a burst of confetti and the equipped skin turning. Home and
// continue both pay the reward with the coin flight; home then goes to the menu,
// continue straight into the next level (the saved level has already gone up).
//
// EnableUI is virtual so the flow's tests can watch it.
#include "engine/object/Ref.h"
#include "game/ui/UIResult.h"

class UIWin : public UIResult {
public:
    static constexpr const char* TYPE_NAME = "UIWin";

    engine::Ref<engine::Button> home;
    engine::Ref<engine::Button> cont;

    // The win sound, the reward and the balance.
    void EnableUI() override;
    void Home();
    void Continue();

    void Start() override;

    SkinPreview* Preview() const override;
};
