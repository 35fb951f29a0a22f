// Two engines in one process keep their services apart, ticked in turn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

struct Marker : Component {};

struct Note : Asset {
    int value = 0;
};

// A button over the whole of a 400 x 400 canvas that counts its clicks.
int* MakeCountingButton() {
    // All that is made here goes to the current engine, so the caller must first tick the one that
    // is to own the button.
    UI::SetScreenSize(400, 400);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Button", &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    go->AddComponent<UIImage>();
    auto clicks = std::make_shared<int>(0);
    go->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    return clicks.get();  // the listener keeps it alive as long as the button
}

// The static services act on whichever engine is current, and ticking an engine makes it current
// until another is ticked. TickA and TickB are therefore both a frame and a switch: the calls
// after one of them belong to that engine.
class TwoEngines : public ::testing::Test {
protected:
    // Declared before the engines, so it is destroyed after them and still captures while they
    // shut down.
    LogCapture log;
    std::unique_ptr<Engine> a = std::make_unique<Engine>(), b = std::make_unique<Engine>();

    void TickA() { a->Tick(1.0 / 60); }
    void TickB() { b->Tick(1.0 / 60); }
    void SetUp() override {
        for (Engine* e : {a.get(), b.get()}) {
            e->headless = true;
            Input::Install(*e);
            UI::Install(*e);
        }
    }
};

TEST_F(TwoEngines, InputAndTapsStayWithTheEngineThatGotThem) {
    TickA();
    int* clicksA = MakeCountingButton();
    TickB();
    int* clicksB = MakeCountingButton();

    TickA();
    Input::InjectKeyDown(KeyCode::SPACE);
    // The middle of the 400 x 400 canvas, which the button covers entirely. Key and tap wait for
    // A's next tick.
    UI::TapAt(200, 200);
    // B runs a frame while A's input is still waiting; a shared queue would be used up here.
    TickB();
    EXPECT_FALSE(Input::GetKey(KeyCode::SPACE));
    EXPECT_EQ(*clicksB, 0);
    TickA();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::SPACE));
    EXPECT_EQ(*clicksA, 1);
    TickB();
    EXPECT_FALSE(Input::GetKey(KeyCode::SPACE));
    EXPECT_EQ(*clicksB, 0);
    EXPECT_EQ(Screen::width(), 400);
}

TEST_F(TwoEngines, SoundVibrationAssetsScreenAndSettingsAreEachEngines) {
    TickA();
    // The service takes ownership; the raw pointer is kept to compare addresses and holds only as
    // long as A keeps this backend.
    auto* recorder = new RecordingAudioBackend();
    Audio::Install(std::unique_ptr<AudioBackend>(recorder));
    Haptics::Install(std::make_unique<RecordingHaptics>());
    auto note = std::make_unique<Note>();
    note->value = 7;
    AssetStore::Put("Notes/A", std::move(note));
    Screen::SetDrawableSize(720, 1280, 360, 640, 320);
    RenderSettings::SetAmbientLight({1, 0, 0, 1});

    TickB();
    EXPECT_NE(&Audio::backend(), recorder);
    EXPECT_STRNE(Haptics::backend().name(), "recording");
    EXPECT_EQ(AssetStore::Cached<Note>("Notes/A"), nullptr);
    EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
    EXPECT_NE(RenderSettings::ambientLight().r, 1.f);
    // Changed in B so that the checks under A below can show that neither the pause nor the root
    // crossed over.
    Audio::SetPaused(true);
    AssetStore::SetRoot("elsewhere");

    TickA();
    EXPECT_EQ(&Audio::backend(), recorder);
    EXPECT_STREQ(Haptics::backend().name(), "recording");
    ASSERT_NE(AssetStore::Cached<Note>("Notes/A"), nullptr);
    EXPECT_EQ(AssetStore::Cached<Note>("Notes/A")->value, 7);
    EXPECT_NE(AssetStore::Root(), "elsewhere");
    EXPECT_FALSE(Audio::paused());
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(RenderSettings::ambientLight().r, 1.f);
}

TEST_F(TwoEngines, ObjectsAreFoundOnlyInTheirOwnEngine) {
    TickA();
    Ref<Marker> inA = GameObject::Create("a")->AddComponent<Marker>();
    TickB();
    EXPECT_EQ(b->scene().FindObjectOfType<Marker>(), nullptr);
    Marker* inB = GameObject::Create("b")->AddComponent<Marker>();
    TickA();
    EXPECT_EQ(a->scene().FindObjectOfType<Marker>(), inA.get());
    // A is current here, yet B's scene can be searched, since the call goes to that engine's own
    // scene.
    EXPECT_EQ(b->scene().FindObjectOfType<Marker>(), inB);
    // A handle names one object in the whole process: B's object is never read through A's.
    EXPECT_NE(inA.handle(), inB->handle());
}

TEST_F(TwoEngines, AnEngineGoneTakesItsStateWithItAndTheOtherIsCurrent) {
    TickB();
    // Left waiting in B, with no tick of B before A is destroyed, so that the last check shows it
    // outlived A.
    Input::InjectKeyDown(KeyCode::A);
    TickA();
    AssetStore::Put("Notes/A", std::make_unique<Note>());
    // A is the current engine when it goes, so B must become current without being ticked.
    a.reset();
    ASSERT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Current(), b.get());
    EXPECT_EQ(&EngineServices::Current(), &b->services());
    // The lookup now goes to B's store, which never held this note.
    EXPECT_EQ(AssetStore::Cached<Note>("Notes/A"), nullptr);
    TickB();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

// What a shell sets up before it makes its engine (the asset root, a stage put in the
// store, the window's size) is that engine's; the next engine made starts clean.
TEST(EngineServices, TheFirstEngineTakesOverWhatWasSetUpBeforeIt) {
    LogCapture log;
    // The test needs a process with no engine alive: only then do the calls below reach the
    // detached services that the first engine takes over.
    ASSERT_FALSE(Engine::HasCurrent());
    AssetStore::SetRoot("before");
    AssetStore::Put("Notes/Early", std::make_unique<Note>());
    Screen::SetDrawableSize(300, 500, 300, 500, 96);
    {
        Engine engine;
        EXPECT_EQ(AssetStore::Root(), "before");
        EXPECT_NE(AssetStore::Cached<Note>("Notes/Early"), nullptr);
        EXPECT_EQ(Screen::width(), 300);
        {
            // Made while the outer engine lives, it inherits nothing from it. It becomes current
            // at once, and its end hands that place back, as the width of 300 after the block
            // shows.
            Engine inner;
            EXPECT_EQ(AssetStore::Cached<Note>("Notes/Early"), nullptr);
            EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
        }
        EXPECT_EQ(Screen::width(), 300);
    }
    // With the last engine gone the detached services are current again, at their defaults: what
    // the engine took over, such as the width of 300 and the early note, does not return to them.
    EXPECT_EQ(&EngineServices::Current(), &EngineServices::Detached());
    EXPECT_EQ(AssetStore::Cached<Note>("Notes/Early"), nullptr);
    EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
    EXPECT_EQ(AssetStore::Root(), "assets");
}

}  // namespace
