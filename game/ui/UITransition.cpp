#include "game/ui/UITransition.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/IslandRotation.h"

ENGINE_REGISTER_COMPONENT(UITransition, r) {
    r.Field("background", &UITransition::background);
}

namespace {

void AskFor(UISTATE state) {
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state, 0);
}

}  // namespace

void UITransition::Fade(float alpha, float seconds, bool thenDeactivate) {
    if (!background) {
        if (thenDeactivate) gameObject().SetActive(false);
        return;
    }
    engine::UIImage* image = background.get();
    engine::Tween t = engine::Tween::Fade(
                          *image, [image] { return image->color(); },
                          [image](const engine::Color& c) { image->SetColor(c); }, alpha, seconds)
                          .SetUnscaled();
    if (thenDeactivate) {
        engine::Ref<engine::GameObject> panel(&gameObject());
        t.OnComplete([panel] {
            if (panel) panel->SetActive(false);
        });
    }
}

void UITransition::StartTransition(UISTATE state) {
    StartCoroutine(StartTransitionRoutine(state));
}

engine::Routine UITransition::CoverAndLoad(float delay, bool retry) {
    co_await engine::WaitForSecondsRealtime(delay);
    Fade(1, COVER_SECONDS, false);
    co_await engine::WaitForSecondsRealtime(COVER_SECONDS);
    if (GameManager* gm = GameManager::Instance()) co_await gm->LoadLevel(retry);
}

engine::Routine UITransition::StartTransitionRoutine(float delay, bool retry) {
    co_await CoverAndLoad(delay, retry);
    AskFor(UISTATE::MENU);
    co_await engine::WaitForSecondsRealtime(HOLD_SECONDS);
    Fade(0, UNCOVER_SECONDS, true);
}

engine::Routine UITransition::StartTransitionRoutine(bool retry, float delay) {
    co_await CoverAndLoad(delay, retry);
    if (GameManager* gm = GameManager::Instance()) {
        bool firstTutorialDue = gm->TutorialCount() < 2;
        bool laterTutorialDue = gm->Tutorial() && gm->Level() > 14;
        if (firstTutorialDue || laterTutorialDue) {
            // The tutorial starts play when it is closed.
            AskFor(UISTATE::TUTORIAL);
        } else {
            if (gm->islandRotation) gm->islandRotation->OnGameStart();
            if (::LevelController* level = gm->LevelController())
                if (level->finishDoor) level->finishDoor->ActivateDoor();
            AskFor(UISTATE::INGAME);
            gm->SetIsGameplay(true);
        }
    }
    co_await engine::WaitForSecondsRealtime(HOLD_SECONDS);
    Fade(0, UNCOVER_SECONDS, true);
}

engine::Routine UITransition::StartTransitionRoutine(UISTATE state) {
    Fade(1, COVER_SECONDS, false);
    co_await engine::WaitForSecondsRealtime(COVER_SECONDS);
    AskFor(state);
    Fade(0, SCREEN_UNCOVER_SECONDS, true);
}
