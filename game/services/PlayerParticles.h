#pragma once
// On the player's model: the walk animation calls PlayParticleSmoke once per
// stride (an animation event), and the stage's player leaves a smoke puff.
#include "engine/object/Component.h"

class PlayerParticles : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PlayerParticles";

    // Asks the current stage's player for its smoke puff.
    void PlayParticleSmoke();
};
