#include "game/ui/UITutorial.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/IslandRotation.h"
#include "game/ui/Feedback.h"
#include "game/ui/TutorialRouting.h"

ENGINE_REGISTER_COMPONENT(UITutorial, r) {
    r.Field("next", &UITutorial::next)
        .Field("prev", &UITutorial::prev)
        .Field("desc", &UITutorial::desc)
        .Field("tutorialImg", &UITutorial::tutorialImg)
        .Field("tutorialSpr", &UITutorial::tutorialSpr)
        .Field("descStr", &UITutorial::descStr);
}

void UITutorial::Start() {
    if (next) next->onClick.AddListener([this] { Next(); });
    if (prev) prev->onClick.AddListener([this] { Prev(); });
}

void UITutorial::SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void UITutorial::ShowPage(int index) {
    if (index < 0) return;
    if (tutorialImg && index < static_cast<int>(tutorialSpr.size()))
        tutorialImg->SetSprite(tutorialSpr[index]);
    if (desc && index < static_cast<int>(descStr.size())) desc->SetText(descStr[index]);
}

void UITutorial::EnableUI() {
    page_ = 0;
    GameManager* gm = GameManager::Instance();
    switch (TutorialFormFor(gm->TutorialCount(), gm->Tutorial(), gm->Level())) {
        case TutorialForm::FIRST:
            SetShown(next.get(), true);
            SetShown(prev.get(), false);
            ShowPage(0);
            gm->SetTutorialCount(SaturatingAdd(gm->TutorialCount(), 1));
            break;
        case TutorialForm::LATER:
            SetShown(next.get(), true);
            SetShown(prev.get(), false);
            ShowPage(2);
            gm->SetTutorial(false);
            break;
        case TutorialForm::NONE:
            break;
    }
}

void UITutorial::Next() {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    ++page_;
    bool flag = GameManager::Instance()->Tutorial();
    if (flag) {
        SetShown(next.get(), true);
        SetShown(prev.get(), true);
    }
    if (!TutorialEndsAt(flag, page_)) {
        ShowPage(page_);
        return;
    }
    EndTutorial();
}

void UITutorial::Prev() {
    feedback::Sound(SFX::ACCEPT);
    feedback::Pulse();
    if (page_ > 0) --page_;  // a hidden button cannot be pressed on page 0; a call from code stays there
    ShowPage(page_);
    SetShown(next.get(), true);
    SetShown(prev.get(), page_ != 0);
}

void UITutorial::EndTutorial() {
    gameObject().SetActive(false);
    GameManager* gm = GameManager::Instance();
    gm->SetIsGameplay(true);
    if (IslandRotation* island = gm->islandRotation.get()) island->OnGameStart();
    if (LevelController* level = gm->LevelController())
        if (FinishDoor* door = level->finishDoor.get()) door->ActivateDoor();
    if (CameraMovement* rig = gm->camMovement.get()) rig->CameraRotation();
    UIManager::Instance()->UIState(UISTATE::INGAME, 0);
}
