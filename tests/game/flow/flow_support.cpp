// The flow fixture: watching stand-ins of the screens and stage pieces, the
// asset root they are loaded from, and the scene of the main scene's shape.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "FlowFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIImage.h"
#include "game/core/Const.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/IslandRotation.h"
#include "game/gameplay/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"
#include "game/ui/SkinPreview.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILose.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIWin.h"

using namespace engine;

namespace flowtest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Record(std::string event) {
    Events().push_back(std::move(event));
}

namespace {

// "MainMenu.EnableUI", with " hidden" when the screen was not shown at the call.
void Called(const Component& c, const char* method) {
    std::string e = c.gameObject().name + "." + method;
    if (!c.gameObject().activeSelf()) e += " hidden";
    Record(e);
}

struct WatchLoading : UILoading {
    static constexpr const char* TYPE_NAME = "WatchLoading";
    void AddLoadingBar(float value) override {
        std::ostringstream s;
        s << "bar " << value;
        Record(s.str());
        UILoading::AddLoadingBar(value);
    }
    void FadeAnimation() override {
        Record("Loading.FadeAnimation");
        UILoading::FadeAnimation();
    }
};
struct WatchMenu : UIMenu {
    static constexpr const char* TYPE_NAME = "WatchMenu";
    void EnableUI() override { Called(*this, "EnableUI"); }
};
struct WatchGameplay : UIGameplay {
    static constexpr const char* TYPE_NAME = "WatchGameplay";
    void EnableUI() override { Called(*this, "EnableUI"); }
};
struct WatchWin : UIWin {
    static constexpr const char* TYPE_NAME = "WatchWin";
    void EnableUI() override { Called(*this, "EnableUI"); }
};
struct WatchLose : UILose {
    static constexpr const char* TYPE_NAME = "WatchLose";
    void EnableUI() override { Called(*this, "EnableUI"); }
};
struct WatchShop : UIShop {
    static constexpr const char* TYPE_NAME = "WatchShop";
    void Init() override { Called(*this, "Init"); }
    void EnableUIShop() override { Called(*this, "EnableUIShop"); }
};
struct WatchSettings : UISettings {
    static constexpr const char* TYPE_NAME = "WatchSettings";
    void Init() override { Called(*this, "Init"); }
    void Accept() override { Called(*this, "Accept"); }
};
struct WatchTutorial : UITutorial {
    static constexpr const char* TYPE_NAME = "WatchTutorial";
    void EnableUI() override { Called(*this, "EnableUI"); }
};
struct WatchLeave : UILeave {
    static constexpr const char* TYPE_NAME = "WatchLeave";
    void Cancel() override { Called(*this, "Cancel"); }
};
struct WatchPlayer : PlayerController {
    static constexpr const char* TYPE_NAME = "WatchPlayer";
    void ChangeSkin(int skinId) override { Record("Player.ChangeSkin " + std::to_string(skinId)); }
};
struct WatchDoor : FinishDoor {
    static constexpr const char* TYPE_NAME = "WatchDoor";
    void ActivateDoor() override { Record("Exit.ActivateDoor"); }
};
struct WatchCamera : CameraMovement {
    static constexpr const char* TYPE_NAME = "WatchCamera";
    void ResetPosition() override { Record("Camera.ResetPosition"); }
    void NextCamera() override { Record("Camera.NextCamera"); }
};
struct WatchIsland : IslandRotation {
    static constexpr const char* TYPE_NAME = "WatchIsland";
    void OnLevelLoad() override { Record("Island.OnLevelLoad"); }
    void OnGameStart() override { Record("Island.OnGameStart"); }
};
struct WatchPreview : SkinPreview {
    static constexpr const char* TYPE_NAME = "WatchPreview";
    void SetSkin(int skinIndex) override {
        Record(gameObject().name + ".SetSkin " + std::to_string(skinIndex));
    }
};

}  // namespace
}  // namespace flowtest

using namespace flowtest;
ENGINE_REGISTER_COMPONENT(WatchLoading, r) {}
ENGINE_REGISTER_COMPONENT(WatchMenu, r) {}
ENGINE_REGISTER_COMPONENT(WatchGameplay, r) {}
ENGINE_REGISTER_COMPONENT(WatchWin, r) {}
ENGINE_REGISTER_COMPONENT(WatchLose, r) {}
ENGINE_REGISTER_COMPONENT(WatchShop, r) {}
ENGINE_REGISTER_COMPONENT(WatchSettings, r) {}
ENGINE_REGISTER_COMPONENT(WatchTutorial, r) {}
ENGINE_REGISTER_COMPONENT(WatchLeave, r) {}
ENGINE_REGISTER_COMPONENT(WatchPlayer, r) {}
ENGINE_REGISTER_COMPONENT(WatchDoor, r) {}

namespace flowtest {

namespace {

Trace::Sink traceSink = [](std::string_view kind, const nlohmann::ordered_json& f) {
    std::string k(kind);
    if (k == "load")
        Record("load " + f.value("path", "") + (f.value("found", false) ? "" : " missing"));
    else if (k == "vibrate" && f.contains("ms"))
        Record("vibrate " + std::to_string(f["ms"].get<int64_t>()));
    else if (k == "bgm")
        Record("bgm " + f.value("clip", "") + (f.value("muted", false) ? " muted" : ""));
    else if (k == "sfx")
        Record("sfx " + f.value("clip", ""));
};

std::string Screen(const std::string& name, const std::string& component) {
    return R"({"name": ")" + name + R"(", "components": [)" +
           (component.empty() ? "" : "\"" + component + "\"") + "]}";
}

}  // namespace

void FlowTest::SetUp() {
    CoreTest::SetUp();
    events.clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-flow-XXXXXX").string();
    root = mkdtemp(pattern.data());
    previousRoot = AssetStore::Root();
    AssetStore::ClearCache();
    AssetStore::SetRoot(root);
    Write("ProjectSettings.json",
          R"({"layers": ["Default", "", "", "", "", "UI"], "tags": ["Untagged", "Player"]})");

    Write("Prefabs/UI/Loading.json", Screen("Loading", "WatchLoading"));
    const char* components[] = {
        "WatchMenu", "WatchGameplay", "WatchTutorial", "UIPause",      "WatchShop", "WatchSettings",
        "WatchWin",  "WatchLose",     "WatchLeave",    "UITransition", ""};
    for (size_t i = 0; i < SCREENS.size(); ++i)
        if (SCREENS[i] != "Transition")
            Write("Prefabs/UI/" + SCREENS[i] + ".json", Screen(SCREENS[i], components[i]));
    Write("Prefabs/UI/Transition.json", R"({"name": "Transition", "components": [
              {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "UITransition", "background": "#Image"}]})");
    for (int n = 1; n <= Const::TOTAL_LEVEL; ++n)
        Write(
            "Prefabs/Stages/Stage" + std::to_string(n) + ".json",
            R"({"name": "Stage)" + std::to_string(n) + R"(", "components": ["LevelController"], "children": [
                    {"name": "Player", "components": ["WatchPlayer"]},
                    {"name": "Exit", "components": ["WatchDoor"]}]})");
    for (int s = 0; s < 3; ++s)
        Write("Prefabs/Environment/" + std::to_string(s) + ".json",
              R"({"name": "Scenery)" + std::to_string(s) + R"("})");
    AssetStore::Put<AudioClip>("Audio/BGM/BGM", AudioClip::Make("BGM", 30));
    const char* clips[] = {"Accept", "Buy", "Coin", "Decline", "Win", "Lose", "SwitchOn", "SwitchOff"};
    for (const char* c : clips)
        AssetStore::Put<AudioClip>(std::string("Audio/SFX/") + c, AudioClip::Make(c, 0.2));

    for (int s = 0; s < 3; ++s)
        AssetStore::Put<Material>("Materials/Sky" + std::to_string(s), std::make_unique<Material>());

    Audio::Install(std::make_unique<RecordingAudioBackend>());
    Haptics::Install(std::make_unique<RecordingHaptics>());
    Input::Install(engine);
    Trace::SetSink(&traceSink);
}

void FlowTest::TearDown() {
    Trace::SetSink(nullptr);
    scene().Clear();
    Haptics::Install(nullptr);
    Audio::Install(nullptr);
    Vibration::vibrationEnabled = true;
    AssetStore::ClearCache();
    AssetStore::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    CoreTest::TearDown();
}

void FlowTest::Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void FlowTest::Remove(const std::string& path) {
    std::filesystem::remove(root / path);
}

void FlowTest::BuildScene(bool withLoadingScreen) {
    built = true;
    canvas = GameObject::Create("Canvas");
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    ui->canvas = canvas;
    ui->onStateApplied = [](UISTATE s) { Record(std::string("state ") + UIStateName(s)); };
    if (withLoadingScreen) {
        GameObject* loading = GameObject::Create("PlacedLoading", &canvas->transform());
        loading->AddComponent<WatchLoading>();
        loading->SetActive(false);
        ui->loadingScreen = loading;
    }
    GameObject* rig = GameObject::Create("CameraRig");
    gm->camMovement = rig->AddComponent<WatchCamera>();
    Camera* camera = GameObject::Create("Main Camera", &rig->transform())->AddComponent<Camera>();
    camera->SetAspect(0.5625f);
    gm->cam = camera;
    for (int s = 0; s < 3; ++s)
        gm->skybox.push_back(AssetStore::Load<Material>("Materials/Sky" + std::to_string(s)));
    GameObject* island = GameObject::Create("Island");
    gm->islandRotation = island->AddComponent<WatchIsland>();
    gm->objectParent = GameObject::Create("Stages", &island->transform());
    const char* previews[] = {"SkinPreview", "WinPreview", "LosePreview"};
    Ref<SkinPreview>* fields[] = {&ui->skinPreview, &ui->winPreview, &ui->losePreview};
    for (int i = 0; i < 3; ++i) *fields[i] = GameObject::Create(previews[i])->AddComponent<WatchPreview>();
}

void FlowTest::Boot() {
    if (!built) BuildScene();
    ASSERT_TRUE(RunUntil("bgm BGM")) << "the boot did not end";
}

bool FlowTest::RunUntil(const std::string& event, double seconds) {
    size_t from = events.size();
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        Tick();
        for (size_t j = from; j < events.size(); ++j)
            if (events[j] == event) return true;
    }
    return false;
}

int FlowTest::Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
}

int FlowTest::IndexOf(const std::string& event, int from) const {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i] == event) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> FlowTest::Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

void FlowTest::Apply(UISTATE state, float duration) {
    ui->UIState(state, duration);
    ASSERT_TRUE(RunUntil(std::string("state ") + UIStateName(state), duration + 1));
}

float FlowTest::TransitionAlpha() const {
    auto* image = ui->transition ? ui->transition->GetComponent<UIImage>() : nullptr;
    return image ? image->alpha() : -1;
}

void FlowTest::PressBack() {
    Input::InjectKeyPress(KeyCode::ESCAPE);
    Tick(2);
}

}  // namespace flowtest
