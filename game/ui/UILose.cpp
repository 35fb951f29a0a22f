#include "game/ui/UILose.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/SkinPreview.h"

ENGINE_REGISTER_COMPONENT(UILose, r) {
    UIResult::RegisterFields<UILose>(r);
    r.Field("cont", &UILose::cont).Field("retry", &UILose::retry);
}

void UILose::Start() {
    if (cont) cont->onClick.AddListener([this] { Continue(); });
    if (retry) retry->onClick.AddListener([this] { Retry(); });
}

void UILose::EnableUI() {
    feedback::Sound(SFX::LOSE);
    GameManager::Instance()->SetTempMoney(LOSE_REWARD);
    ShowRewardAndBalance();
}

void UILose::Continue() {
    Collect(&StartMenuTransition);
}

void UILose::Retry() {
    Collect(&StartPlayTransition);
}

SkinPreview* UILose::Preview() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->losePreview.get() : nullptr;
}
