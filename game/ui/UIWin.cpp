#include "game/ui/UIWin.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/SkinPreview.h"

ENGINE_REGISTER_COMPONENT(UIWin, r) {
    UIResult::RegisterFields<UIWin>(r);
    r.Field("home", &UIWin::home).Field("cont", &UIWin::cont);
}

void UIWin::Start() {
    if (home) home->onClick.AddListener([this] { Home(); });
    if (cont) cont->onClick.AddListener([this] { Continue(); });
}

void UIWin::EnableUI() {
    feedback::Sound(SFX::WIN);
    ShowRewardAndBalance();
}

void UIWin::Home() {
    Collect(&StartMenuTransition);
}

void UIWin::Continue() {
    Collect(&StartPlayTransition);
}

SkinPreview* UIWin::Preview() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->winPreview.get() : nullptr;
}
