#pragma once
// The stage's exit. Its doors and opening come with the gameplay.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

class FinishDoor : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FinishDoor";

    // Play starts: the real door replaces the fake one.
    virtual void ActivateDoor() {}

    // The point inside the exit the player walks to when it wins.
    engine::Ref<engine::GameObject> finishDestination;
    // The last key: the block goes, the finish trigger comes, the door swings ajar.
    virtual void SlightlyOpenDoor() {}
};
