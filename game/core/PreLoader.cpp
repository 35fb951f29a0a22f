#include "game/core/PreLoader.h"

#include <optional>

#include "engine/assets/AssetStore.h"
#include "engine/object/Ref.h"
#include "game/core/DevLog.h"

using namespace engine;

namespace {

void NotFound(const std::string& path) {
    DevLog::LogWarning("This Path: " + path + " may not be found, therefore return null");
}

// Polls once per physics step; one step passes after the poll that finds it done.
template <class T>
Routine Fetch(AssetRequest<T>* request) {
    for (;;) {
        bool done = request->Poll();
        co_await WaitForFixedUpdate();
        if (done) break;
    }
}

// The four copying loaders. `parent` is held as a Ref because the wait may outlive it.
Routine Copy(std::string path, PreLoader::ObjectCallback act, bool underParent, Ref<GameObject> parent,
             std::optional<bool> active) {
    AssetRequest<ObjectTemplate> request(path);
    co_await Fetch(&request);
    const ObjectTemplate* t = request.asset();
    GameObject* copy = nullptr;
    if (!t)
        NotFound(path);
    else if (underParent && !parent)
        DevLog::LogWarning("The parent for " + path + " is gone, therefore return null");
    else if (!(copy = Instantiate(*t, parent ? &parent->transform() : nullptr)))
        NotFound(path);
    if (!copy) {
        if (act) act(nullptr);
        co_return;
    }
    Ref<GameObject> kept = copy;
    if (act) act(copy);
    if (active && kept) kept->SetActive(*active);
}

}  // namespace

Routine PreLoader::Load(std::string path, ObjectCallback act) {
    return Copy(std::move(path), std::move(act), false, nullptr, std::nullopt);
}

Routine PreLoader::Load(std::string path, ObjectCallback act, Transform* parent) {
    return Copy(std::move(path), std::move(act), parent != nullptr, parent ? &parent->gameObject() : nullptr,
                std::nullopt);
}

Routine PreLoader::Load(std::string path, ObjectCallback act, bool active) {
    return Copy(std::move(path), std::move(act), false, nullptr, active);
}

Routine PreLoader::Load(std::string path, ObjectCallback act, Transform* parent, bool active) {
    return Copy(std::move(path), std::move(act), parent != nullptr, parent ? &parent->gameObject() : nullptr,
                active);
}

Routine PreLoader::LoadRaw(std::string path, TemplateCallback act) {
    AssetRequest<ObjectTemplate> request(path);
    co_await Fetch(&request);
    if (!request.asset()) NotFound(path);
    if (act) act(request.asset());
}

Routine PreLoader::LoadAudio(std::string path, ClipCallback act) {
    AssetRequest<AudioClip> request(path);
    co_await Fetch(&request);
    if (!request.asset()) NotFound(path);
    if (act) act(request.asset());
}
