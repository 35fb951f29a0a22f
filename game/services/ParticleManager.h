#pragma once
// Spawns effects by name: a fresh copy of the template "Prefabs/VFX/<obj>",
// placed once it exists and, for a positive `time`, destroyed that many seconds
// of game time later. There is no pool and no cache of copies, and the manager
// keeps nothing between requests: every request is a routine of its own on the
// manager, so a change of stage does not cut it short.
//
//   ParticleManager::Instance()->StartParticle("CheckpointBlue", button.position(), 0, button.parent());
//
// Timing: one physics step passes before the load starts and one inside it, so a
// copy exists two physics steps after the request at the earliest; a copy with a
// positive `time` goes `time` seconds plus one physics step after it was placed.
// `time` 0 or below: the copy stays until its parent (or the scene) goes, or its
// own particle system removes it.
//
// A name with no template makes nothing (the loader warns). A parent destroyed
// before the copy is made makes nothing either: an effect meant to live under a
// stage must not outlive it at the scene root.
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/PreLoader.h"
#include "game/core/SingletonComponent.h"

class ParticleManager : public SingletonComponent<ParticleManager> {
public:
    static constexpr const char* TYPE_NAME = "ParticleManager";

    // Under `parent` (none: the scene root) at world position `pos`; the template's
    // rotation is kept, relative to the parent. The form the game uses; virtual so
    // tests can watch the requests.
    virtual void StartParticle(std::string_view obj, const engine::Vec3& pos, float time,
                               engine::Transform* parent);
    // At the scene root, at world position `pos` and world rotation `rot`.
    void StartParticle(std::string_view obj, const engine::Vec3& pos, const engine::Quat& rot, float time);
    // At the scene root, at world position `pos`; the template's rotation is kept.
    void StartParticle(std::string_view obj, const engine::Vec3& pos, float time);
    // Under `parent` at the template's own local placement; nothing is set.
    void StartParticle(std::string_view obj, float time, engine::Transform* parent);

    // Routine: a copy of the template at `path` under `parent` (none: the scene
    // root) keeping the template's placement as local values, handed to `act`; none
    // when there is no template there or the given parent has gone meanwhile.
    static engine::Routine LoadParticle(std::string path, PreLoader::ObjectCallback act,
                                        engine::Transform* parent);

private:
    enum class Placement { POSITION, POSITION_AND_ROTATION, NONE };
    struct Request {
        std::string obj;
        Placement placement = Placement::POSITION;
        engine::Vec3 pos{0};
        engine::Quat rot{1, 0, 0, 0};
        float time = 0;
        bool underParent = false;
        engine::Ref<engine::GameObject> parent;
    };
    void Spawn(Request request);
    static engine::Routine StartParticleRoutine(Request request);
};
