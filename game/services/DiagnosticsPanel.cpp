#include "game/services/DiagnosticsPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ScreenOptimizer.h"

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(DiagnosticsPanel, r) {
    r.Field("optimizer", &DiagnosticsPanel::optimizer)
        .Field("panel", &DiagnosticsPanel::panel)
        .Field("button75", &DiagnosticsPanel::button75)
        .Field("button50", &DiagnosticsPanel::button50)
        .Field("button100", &DiagnosticsPanel::button100)
        .Field("canvas", &DiagnosticsPanel::canvas)
        .Field("menuName", &DiagnosticsPanel::menuName)
        .Field("solveVerdict", &DiagnosticsPanel::solveVerdict)
        .Field("solveDetail", &DiagnosticsPanel::solveDetail);
}

void DiagnosticsPanel::Awake() {
    engine::Ref<ScreenOptimizer> o = optimizer;
    if (button75)
        button75->onClick.AddListener([o] {
            if (o) o->ChangeResolutionTo75();
        });
    if (button50)
        button50->onClick.AddListener([o] {
            if (o) o->ChangeResolution50();
        });
    if (button100)
        button100->onClick.AddListener([o] {
            if (o) o->ChangeResolutionNormal();
        });
}

void DiagnosticsPanel::ShowSolve(const std::string& verdict, const std::string& detail) {
    if (panel) panel->SetActive(true);
    if (solveVerdict) solveVerdict->SetText(verdict);
    if (solveDetail) solveDetail->SetText(detail);
}

void DiagnosticsPanel::Update() {
    if (panel && Input::GetKeyDown(KeyCode::F3)) panel->SetActive(!panel->activeSelf());
    if (armed_) return;
    // The menu is made by the boot, after this object: looked up until found.
    if (!menu_ && canvas)
        if (engine::Transform* t = canvas->transform().Find(menuName)) menu_ = &t->gameObject();
    if (menu_ && menu_->activeInHierarchy()) {
        armed_ = true;
        if (optimizer) optimizer->CheckFPS();
    }
}
