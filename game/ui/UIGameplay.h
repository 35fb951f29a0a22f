#pragma once
// The in-game HUD: the level number, the key slots and the pause button. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UIGameplay : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIGameplay";

    // Each time play is shown: level and key slots redrawn.
    virtual void EnableUI() {}
    // A key was counted: the key slots up to GameManager's Keycount show collected.
    virtual void UpdateUI() {}
};
