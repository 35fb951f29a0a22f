#pragma once
// The stage's exit. Its doors and opening come with the gameplay.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class FinishDoor : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FinishDoor";

    // Play starts: the real door replaces the fake one.
    virtual void ActivateDoor() {}
};
