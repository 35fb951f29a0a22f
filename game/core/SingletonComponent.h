#pragma once
// Base of the manager components (GameManager, UIManager, AudioManager, ...):
// T::Instance() is the one way in. It finds the active T in the scene, or makes a
// holder object "(singleton) T" for one, and yields none once any T has been
// destroyed (the game is shutting down).
//
//   class AudioManager : public SingletonComponent<AudioManager> { ... };
//   if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
//
// The state is separate for each T and belongs to the current engine (it is kept
// with the engine's services), so another engine, or one made later (the next
// test), starts clean without anyone resetting it. Main thread only; the lock only
// keeps the lookup whole should another thread ever ask.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/Services.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The T of the current scene, found or made on the first call and kept; none
    // once a T has been destroyed, or when there is no scene.
    static T* Instance();

    // Once any T is destroyed, Instance() yields none for the rest of the scene.
    // Managers that need their own destruction handling override OnSingletonDestroy.
    void OnDestroy() final;

protected:
    virtual void OnSingletonDestroy() {}

private:
    struct State {
        engine::Ref<T> instance;
        bool applicationIsQuitting = false;
        std::recursive_mutex lock;  // AddComponent runs T's Awake, which may ask for Instance
    };
    static State& CurrentState() { return engine::EngineServices::Current().Get<State>(); }
};

template <class T>
T* SingletonComponent<T>::Instance() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    State& s = CurrentState();
    // The held T reads as none from the call of Destroy on, while its OnDestroy
    // only comes at the end of the frame: it counts as destroyed already, so
    // nothing torn down before it can make a new holder.
    if (!s.instance && s.instance.handle() != engine::ObjectHandle{}) s.applicationIsQuitting = true;
    if (s.applicationIsQuitting) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.instance) {
        s.instance = scene->FindObjectOfType<T>();
        if (scene->CountObjectsOfType<T>() > 1) {
            // Duplicates are tolerated as they are; the one handed out survives scene changes.
            s.instance->gameObject().dontDestroyOnLoad = true;
        } else if (!s.instance) {
            engine::GameObject* holder = engine::GameObject::Create();
            s.instance = holder->template AddComponent<T>();
            holder->name = std::string("(singleton) ") + engine::ComponentNameOf<T>();
            holder->dontDestroyOnLoad = true;
        }
    }
    return s.instance.get();
}

template <class T>
void SingletonComponent<T>::OnDestroy() {
    CurrentState().applicationIsQuitting = true;
    OnSingletonDestroy();
}
