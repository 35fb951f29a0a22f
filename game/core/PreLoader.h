#pragma once
// Loads one asset by path without blocking a frame and hands it to a callback:
// frame routines, run on a component or awaited inside another routine.
//
//   StartCoroutine(PreLoader::Load(Const::UI_PATH + std::string("MainMenu"),
//                                  [this](engine::GameObject* go) { menu = go; }, canvas, false));
//
// Every loader starts a request, polls it once per physics step, and lets one
// physics step pass between the poll that finds it done and the delivery, so even
// an asset that is there at once arrives a step later. The callback is called
// exactly once; with none (after a warning) when nothing usable is at the path.
// Nothing is cached here: two loads make two requests and two copies.
#include <functional>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"

class PreLoader {
public:
    using ObjectCallback = std::function<void(engine::GameObject*)>;
    using TemplateCallback = std::function<void(const engine::ObjectTemplate*)>;
    using ClipCallback = std::function<void(engine::AudioClip*)>;

    // A copy of the template at `path`, at the scene root at the template's placement
    // or under `parent` keeping its local placement. With `active`, the copy is set
    // active or inactive after the callback has returned; without, it stays as the
    // template has it. A parent destroyed before the copy is made gives none.
    static engine::Routine Load(std::string path, ObjectCallback act);
    static engine::Routine Load(std::string path, ObjectCallback act, engine::Transform* parent);
    static engine::Routine Load(std::string path, ObjectCallback act, bool active);
    static engine::Routine Load(std::string path, ObjectCallback act, engine::Transform* parent, bool active);
    // The template itself, owned by the asset store; the scene gains nothing.
    static engine::Routine LoadRaw(std::string path, TemplateCallback act);
    // The clip at `path`, owned by the asset store.
    static engine::Routine LoadAudio(std::string path, ClipCallback act);

    // The component of type T on `obj`, or none (also for no object, or one destroyed).
    template <class T>
    static T* Get(const engine::Ref<engine::GameObject>& obj) {
        return obj ? obj->GetComponent<T>() : nullptr;
    }
};
