#include "game/app/ResultKeys.h"

#include "engine/input/Input.h"
#include "engine/object/Scene.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"

ResultKeys::ResultKeys(engine::Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameStartHook([] {
        bool win = engine::Input::GetKeyDown(engine::KeyCode::F9);
        bool lose = engine::Input::GetKeyDown(engine::KeyCode::F10);
        if (!win && !lose) return;
        // Looked up, not Instance(): a key before the scene is there makes no manager.
        engine::Scene* scene = engine::Scene::Current();
        if (GameManager* gm = scene ? scene->FindObjectOfType<GameManager>() : nullptr) gm->FinishGame(win);
    });
}

ResultKeys::~ResultKeys() {
    engine_.RemoveFrameStartHook(hook_);
}
