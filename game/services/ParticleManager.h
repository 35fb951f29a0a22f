#pragma once
// Spawns effects by name ("Prefabs/VFX/<name>"). Its spawning comes with the effects.
#include "game/core/SingletonComponent.h"

class ParticleManager : public SingletonComponent<ParticleManager> {
public:
    static constexpr const char* TYPE_NAME = "ParticleManager";
};
