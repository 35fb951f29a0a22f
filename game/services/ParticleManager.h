#pragma once
// Spawns effects by name ("Prefabs/VFX/<name>"). Its spawning comes with the effects.
#include <string_view>

#include "engine/math/Math.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class Transform;
}

class ParticleManager : public SingletonComponent<ParticleManager> {
public:
    static constexpr const char* TYPE_NAME = "ParticleManager";

    // Effect `obj` at world position `pos` under `parent` (none: the scene root),
    // removed after `time` seconds of game time (0: never). Virtual so tests can
    // watch the requests.
    virtual void StartParticle(std::string_view /*obj*/, const engine::Vec3& /*pos*/, float /*time*/,
                               engine::Transform* /*parent*/) {}
};
