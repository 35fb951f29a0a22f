#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/object/GameObject.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/WindowEvents.h"

using nlohmann::ordered_json;

namespace {

// A component named "Canvas", as the UI toolkit's is.
class Canvas : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Canvas";
};

class TraceRecorderTest : public enginetest::EngineTest {
protected:
    engine::TraceRecorder recorder{engine};
    std::vector<ordered_json> events;
    void SetUp() override {
        recorder.SetListener([this](const auto& e) { events.push_back(e); });
    }
};

}  // namespace

TEST_F(TraceRecorderTest, StampsEveryEventWithFrameAndBothClocks) {
    engine.SetTimeScale(0.5f);
    Tick(60);
    engine::Trace::Emit("sfx", {{"clip", "Accept"}, {"frame", 999}});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dump(), R"({"frame":0,"t":0.0,"rt":0.0,"ev":"timescale","value":0.5})");
    // Reserved names stay the recorder's.
    EXPECT_EQ(events[1].dump(), R"({"frame":60,"t":0.5,"rt":1.0,"ev":"sfx","clip":"Accept"})");
    engine.SetTimeScale(0.1f);
    EXPECT_EQ(events.back()["value"].dump(), "0.1");
}

TEST_F(TraceRecorderTest, LogLinesBecomeEvents) {
    engine::Log::Warning("no template Prefabs/UI/Shop");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "log");
    EXPECT_EQ(events[0]["level"], "warning");
    EXPECT_EQ(events[0]["text"], "no template Prefabs/UI/Shop");
}

TEST_F(TraceRecorderTest, ActivationOfScreensAndTracedObjects) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* menu = engine::GameObject::Create("MainMenu", &canvas->transform());
    auto* button = engine::GameObject::Create("Play", &menu->transform());
    auto* guard = engine::GameObject::Create("Guard");
    auto* plain = engine::GameObject::Create("Plain");
    guard->traced = true;
    menu->SetActive(false);
    menu->SetActive(false);    // no change, no event
    button->SetActive(false);  // below a screen: not traced
    plain->SetActive(false);
    guard->SetActive(false);
    menu->SetActive(true);
    std::vector<std::string> got;
    for (auto& e : events) got.push_back(e["path"].get<std::string>() + "=" + e["value"].dump());
    EXPECT_EQ(got,
              (std::vector<std::string>{"Canvas/MainMenu=false", "Guard=false", "Canvas/MainMenu=true"}));
}

TEST_F(TraceRecorderTest, WritesOneValidJsonLinePerEvent) {
    auto file =
        std::filesystem::temp_directory_path() / ("trace_test_" + std::to_string(::getpid()) + ".jsonl");
    std::string error;
    ASSERT_TRUE(recorder.Open(file, error)) << error;
    engine::Trace::Emit("load", {{"path", "Scenes/Main"}, {"found", false}});
    engine::Log::Error(std::string("bad name \xff\xfe in a file"));  // not UTF-8
    EXPECT_TRUE(recorder.Flush());
    std::ifstream in(file);
    std::string line;
    std::vector<ordered_json> lines;
    while (std::getline(in, line)) lines.push_back(ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["path"], "Scenes/Main");
    EXPECT_EQ(lines[1]["ev"], "log");
    std::filesystem::remove(file);

    EXPECT_FALSE(recorder.Open("/nonexistent-dir/trace.jsonl", error));
    EXPECT_NE(error.find("/nonexistent-dir/trace.jsonl"), std::string::npos);
}

TEST_F(TraceRecorderTest, RemovesItsHooksWhenDestroyed) {
    { engine::TraceRecorder inner(engine); }
    EXPECT_FALSE(engine::Trace::Enabled());
    engine.SetTimeScale(2);  // no dangling hook to call
    engine::GameObject::Create("X")->SetActive(false);
    SUCCEED();
}

namespace {
class NoteAsset : public engine::Asset {};
}  // namespace

TEST_F(TraceRecorderTest, EveryLoadSaysWhetherItFoundTheAsset) {
    engine::AssetStore::RegisterKind<NoteAsset>(
        {".note"},
        [](const std::string&, const std::filesystem::path&) { return std::unique_ptr<engine::Asset>(); });
    engine::AssetStore::Put<NoteAsset>("Notes/Here", std::make_unique<NoteAsset>());
    engine::AssetStore::Load<NoteAsset>("Notes/Here");
    engine::AssetStore::Load<NoteAsset>("Notes/Missing");
    engine::AssetStore::Load<NoteAsset>("Notes/Missing");  // the cached miss is a load too
    engine::AssetStore::ClearCache();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["ev"], "load");
    EXPECT_EQ(events[0]["path"], "Notes/Here");
    EXPECT_EQ(events[0]["found"], true);
    EXPECT_EQ(events[2]["path"], "Notes/Missing");
    EXPECT_EQ(events[2]["found"], false);
}

TEST_F(TraceRecorderTest, WindowEventsBecomeEvents) {
    engine::WindowEvents::Publish({engine::WindowEventType::MINIMIZED});
    engine::WindowEvents::Publish({engine::WindowEventType::RESIZED, 600, 800});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "window");
    EXPECT_EQ(events[0]["event"], "minimized");
    EXPECT_EQ(events[1]["event"], "resized");
    EXPECT_EQ(events[1]["width"], 600);
    EXPECT_EQ(events[1]["height"], 800);
}
