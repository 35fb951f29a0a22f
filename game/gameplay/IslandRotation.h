#pragma once
// The turning menu backdrop, parent of the stage. The rest of its behaviour (idle
// turning, turning back at the start of play) comes with the gameplay.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class IslandRotation : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "IslandRotation";

    // The new stage is set up: idle turning starts, the camera stops following.
    virtual void OnLevelLoad() {}
    // Play starts: the backdrop turns back.
    virtual void OnGameStart() {}
};
