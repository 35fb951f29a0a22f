#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/PiecesFixture.h"
#include "game/services/AudioManager.h"

using namespace engine;

namespace piecestest {

namespace {

std::vector<std::string>* recording = nullptr;

Trace::Sink traceSink = [](std::string_view kind, const nlohmann::ordered_json& f) {
    if (!recording) return;
    if (kind == "sfx")
        recording->push_back("sfx " + f.value("clip", ""));
    else if (kind == "load")
        recording->push_back("load " + f.value("path", "") + (f.value("found", false) ? "" : " missing"));
};

}  // namespace

void SoundBoard::Install(std::vector<std::string>& events) {
    const char* clips[] = {"Accept", "Buy", "Coin", "Decline", "Win", "Lose", "SwitchOn", "SwitchOff"};
    for (const char* c : clips)
        AssetStore::Put<AudioClip>(std::string("Audio/SFX/") + c, AudioClip::Make(c, 0.2));
    AssetStore::Put<AudioClip>("Audio/BGM/BGM", AudioClip::Make("BGM", 30));
    Audio::Install(std::make_unique<RecordingAudioBackend>());
    auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    audio->StartCoroutine(audio->Preload());
    recording = &events;
    Trace::SetSink(&traceSink);
}

void SoundBoard::Uninstall() {
    Trace::SetSink(nullptr);
    recording = nullptr;
    Audio::Install(nullptr);
}

void PiecesTest::SetUp() {
    CoreTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-pieces-XXXXXX").string();
    root = mkdtemp(pattern.data());
    previousRoot = AssetStore::Root();
    AssetStore::ClearCache();
    AssetStore::SetRoot(root);
    std::ifstream settings(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets" / "ProjectSettings.json");
    Write("ProjectSettings.json", std::string(std::istreambuf_iterator<char>(settings), {}));
    for (const char* effect : {"CheckpointBlue", "CheckpointPink", "BeamupCloudYellow", "SmokeCircleBright"})
        Write(
            std::string("Prefabs/VFX/") + effect + ".json",
            std::string(R"({"name": ")") + effect + R"(", "position": [0, 0.5, 0], "rotation": [0, 30, 0]})");

    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    sounds.Install(events);
    Run(0.5);
    events.clear();
    stage = GameObject::Create("Stage");
    level = stage->AddComponent<LevelController>();
    gm->SetLevelController(level);
}

void PiecesTest::TearDown() {
    sounds.Uninstall();
    scene().Clear();
    RenderSettings::Reset();
    AssetStore::ClearCache();
    AssetStore::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    CoreTest::TearDown();
}

void PiecesTest::Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

GameObject* PiecesTest::Make(const std::string& name, const Vec3& at, GameObject* parent) {
    GameObject* go = GameObject::Create(name, &(parent ? parent : stage)->transform());
    go->transform().SetPosition(at);
    return go;
}

GameObject* PiecesTest::Walker(const std::string& name, const std::string& tag, const Vec3& at) {
    GameObject* go = Make(name, at);
    go->tag = tag;
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    go->AddComponent<BoxCollider>();
    return go;
}

Collider* PiecesTest::TriggerBox(GameObject* go, const Vec3& size) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

int CountOf(const std::vector<std::string>& events, const std::string& event) {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
}

int PiecesTest::Count(const std::string& event) const {
    return CountOf(events, event);
}

}  // namespace piecestest
