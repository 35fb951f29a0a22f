#pragma once
// The on-screen diagnostics: F3 shows and hides `panel` (the frame-rate scaler's
// labels and its three fixed steps), and the scaler's automatic check is armed the
// first time the main menu is shown, so it measures the menu over the first stage
// rather than the boot's loading.
//
// It sits on the always-active object that carries the ScreenOptimizer, so the
// measuring goes on while the panel is hidden.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class ScreenOptimizer;

class DiagnosticsPanel : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "DiagnosticsPanel";

    engine::Ref<ScreenOptimizer> optimizer;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> button75;
    engine::Ref<engine::Button> button50;
    engine::Ref<engine::Button> button100;
    // The UI canvas and the name of the screen under it whose first showing arms
    // the check (the screens are made at boot, after this object).
    engine::Ref<engine::GameObject> canvas;
    std::string menuName = "MainMenu";
    // The stage solver's verdict and difficulty (F6, game/stage/StageReloader.h).
    engine::Ref<engine::Text> solveVerdict;
    engine::Ref<engine::Text> solveDetail;

    // Shows the panel with the solver's two lines.
    void ShowSolve(const std::string& verdict, const std::string& detail);

    void Awake() override;
    void Update() override;

    bool armed() const { return armed_; }

private:
    engine::Ref<engine::GameObject> menu_;
    bool armed_ = false;
};
