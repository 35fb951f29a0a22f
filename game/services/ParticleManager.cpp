#include "game/services/ParticleManager.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/Scene.h"
#include "game/core/Const.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ParticleManager, r) {}

void ParticleManager::StartParticle(std::string_view obj, const Vec3& pos, float time, Transform* parent) {
    Spawn({std::string(obj),
           Placement::POSITION,
           pos,
           {1, 0, 0, 0},
           time,
           parent != nullptr,
           parent ? &parent->gameObject() : nullptr});
}

void ParticleManager::StartParticle(std::string_view obj, const Vec3& pos, const Quat& rot, float time) {
    Spawn({std::string(obj), Placement::POSITION_AND_ROTATION, pos, rot, time, false, nullptr});
}

void ParticleManager::StartParticle(std::string_view obj, const Vec3& pos, float time) {
    Spawn({std::string(obj), Placement::POSITION, pos, {1, 0, 0, 0}, time, false, nullptr});
}

void ParticleManager::StartParticle(std::string_view obj, float time, Transform* parent) {
    Spawn({std::string(obj),
           Placement::NONE,
           Vec3{0},
           {1, 0, 0, 0},
           time,
           parent != nullptr,
           parent ? &parent->gameObject() : nullptr});
}

void ParticleManager::Spawn(Request request) {
    StartCoroutine(StartParticleRoutine(std::move(request)));
}

Routine ParticleManager::LoadParticle(std::string path, PreLoader::ObjectCallback act, Transform* parent) {
    return PreLoader::Load(std::move(path), std::move(act), parent);
}

Routine ParticleManager::StartParticleRoutine(Request request) {
    Ref<GameObject> temp;
    co_await WaitForFixedUpdate();
    if (request.underParent && !request.parent) co_return;
    co_await LoadParticle(
        Const::PARTICLE_PATH + request.obj, [&temp](GameObject* copy) { temp = copy; },
        request.parent ? &request.parent->transform() : nullptr);
    if (!temp) co_return;
    if (request.placement == Placement::POSITION_AND_ROTATION)
        temp->transform().SetPositionAndRotation(request.pos, request.rot);
    else if (request.placement == Placement::POSITION)
        temp->transform().SetPosition(request.pos);
    co_await WaitForFixedUpdate();
    co_await WaitForSeconds(request.time);
    if (request.time > 0 && temp) Destroy(temp.get());
}
