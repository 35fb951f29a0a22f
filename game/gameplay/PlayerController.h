#pragma once
// The stage's player character. Walking, keys, pick-ups and the level's result
// come with the gameplay; the flow only dresses it.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class PlayerController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PlayerController";

    // Shows skin `skinId` (0 to Const::TOTAL_SKIN - 1) on the character.
    virtual void ChangeSkin(int /*skinId*/) {}
};
