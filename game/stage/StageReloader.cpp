#include "game/stage/StageReloader.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/object/Scene.h"
#include "game/core/Const.h"
#include "game/core/DevLog.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/services/DiagnosticsPanel.h"
#include "game/solver/SolveJob.h"

ENGINE_REGISTER_COMPONENT(StageReloader, r) {}

StageReloader::StageReloader() : job_(std::make_unique<SolveJob>()) {}
StageReloader::~StageReloader() = default;

namespace {

void ShowOnPanel(engine::Scene& scene, const std::string& verdict, const std::string& detail) {
    DevLog::Log("stage solver: " + verdict + (detail.empty() ? "" : " (" + detail + ")"));
    if (DiagnosticsPanel* panel = scene.FindObjectOfType<DiagnosticsPanel>(true))
        panel->ShowSolve(verdict, detail);
}

}  // namespace

void StageReloader::Update() {
    if (engine::Input::GetKeyDown(solveKey))
        ReloadAndSolve();
    else if (engine::Input::GetKeyDown(key))
        Reload();
    std::string verdict, detail;
    if (job_->Poll(verdict, detail)) ShowOnPanel(gameObject().scene(), verdict, detail);
}

bool StageReloader::ReloadAndSolve() {
    if (!Reload()) return false;
    GameManager* gm = gameObject().scene().FindObjectOfType<GameManager>();
    solvingLevel_ = gm ? gm->Level() : 0;
    if (solvingLevel_ <= 0 || !job_->Start(solvingLevel_, engine::AssetStore::Root(), stageFile)) {
        ShowOnPanel(gameObject().scene(), "the solver could not be started", "");
        return false;
    }
    ShowOnPanel(gameObject().scene(), "Stage " + std::to_string(solvingLevel_) + ": solving...", "");
    return true;
}

bool StageReloader::Reload() {
    // Found, not asked for: Instance() would make a manager (and a screen manager
    // boots the whole game) where a stripped scene has none.
    engine::Scene& scene = gameObject().scene();
    GameManager* gm = scene.FindObjectOfType<GameManager>();
    if (!gm) {
        DevLog::LogWarning("stage reload: no game to reload");
        return false;
    }
    UIManager* ui = scene.FindObjectOfType<UIManager>();
    if (ui && ui->currState == UISTATE::PAUSE) {
        DevLog::Log("stage reload: resume first");
        return false;
    }
    int forgotten = 0;
    for (const char* folder : RELOADED_FOLDERS) forgotten += engine::AssetStore::Forget(folder);
    DevLog::Log("stage reload: level " + std::to_string(gm->Level()) + ", " + std::to_string(forgotten) +
                " assets read again from disk");
    if (engine::Trace::Enabled()) engine::Trace::Emit("stageReload", {{"level", gm->Level()}});
    if (!ui || !ui->uiTransition) {
        gm->StartCoroutine(gm->LoadLevel(true));
    } else if (ui->currState == UISTATE::INGAME) {
        ui->StartTransition(false, 0.f);  // the play transition: back into play
    } else {
        ui->StartTransition(0.f, true);  // the menu transition: back under the menu
    }
    return true;
}
