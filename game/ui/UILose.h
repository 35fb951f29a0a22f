#pragma once
// The lose screen: a fixed reward of 50 coins whatever was picked up, the
// balance and the equipped skin turning. Both buttons pay the reward with the
// coin flight; continue then goes to the menu, retry straight back into the same
// level.
//
// EnableUI is virtual so the flow's tests can watch it.
#include "engine/object/Ref.h"
#include "game/ui/UIResult.h"

class UILose : public UIResult {
public:
    static constexpr const char* TYPE_NAME = "UILose";
    // What a lost level pays.
    static constexpr int LOSE_REWARD = 50;

    engine::Ref<engine::Button> cont;
    engine::Ref<engine::Button> retry;

    // The lose sound, the fixed reward and the balance.
    void EnableUI() override;
    void Continue();
    void Retry();

    void Start() override;

    SkinPreview* Preview() const override;
};
