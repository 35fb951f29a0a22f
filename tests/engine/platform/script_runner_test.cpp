#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"

using engine::Vec2;

namespace {

// Records what the runner asks for, with the number of the frame it will apply to.
class FakeHost : public engine::ScriptHost {
public:
    explicit FakeHost(engine::Engine& e) : engine_(e) {}
    std::vector<std::string> calls;
    std::string screenshotProblem;

    std::optional<Vec2> CentreOf(engine::GameObject& o) override {
        if (o.name == "NotUi") return std::nullopt;
        return Vec2(100, 200);
    }
    void PointerDown(Vec2 p) override { Note("down", p); }
    void PointerMove(Vec2 p) override { Note("move", p); }
    void PointerUp(Vec2 p) override { Note("up", p); }
    void Stick(Vec2 a) override { Note("stick", a); }
    void Key(std::string_view name, bool down) override {
        Add(std::string(down ? "keydown " : "keyup ") + std::string(name));
    }
    void SetWindowShown(bool shown) override { Add(shown ? "show" : "hide"); }
    std::string Screenshot(const std::string& file) override {
        Add("shot " + file);
        return screenshotProblem;
    }

private:
    void Note(const char* what, Vec2 p) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s %.4g %.4g", what, p.x, p.y);
        Add(buf);
    }
    void Add(std::string s) { calls.push_back("f" + std::to_string(engine_.time().frame + 1) + " " + s); }
    engine::Engine& engine_;
};

class ScriptRunnerTest : public enginetest::EngineTest {
protected:
    FakeHost host{engine};
    engine::TraceRecorder recorder{engine};
    std::vector<nlohmann::ordered_json> events;
    std::unique_ptr<engine::ScriptRunner> runner;
    int frames = 0;

    void Load(std::string_view text) {
        engine::Script script;
        engine::ScriptError error;
        ASSERT_TRUE(engine::ParseScript(text, script, error)) << error.message;
        runner = std::make_unique<engine::ScriptRunner>(std::move(script), host, engine);
        recorder.SetListener([this](const auto& e) {
            events.push_back(e);
            runner->OnEvent(e);
        });
    }
    // The shell's headless loop; `each` runs inside every frame (the game's part).
    void Run(const std::function<void(uint64_t frame)>& each = {}, int maxFrames = 100000) {
        int hook = engine.AddFrameStartHook([&] {
            if (each) each(engine.time().frame + 1);
        });
        while (frames < maxFrames) {
            runner->BeforeFrame();
            if (runner->done()) break;
            engine.Tick(1.0 / 60.0);
            ++frames;
            if (engine.quitRequested()) {
                runner->OnGameQuit();
                break;
            }
        }
        engine.RemoveFrameStartHook(hook);
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, WaitRunsThatMuchRealTimeAtAnyTimeScale) {
    Load("wait 1\nwait 0\nwait 0.5\n");
    engine.SetTimeScale(0.25f);
    Run();
    EXPECT_TRUE(runner->done());
    EXPECT_FALSE(runner->failed());
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(engine.time().realUs, 1500000);
}

TEST_F(ScriptRunnerTest, TapPressesInOneFrameAndReleasesInTheNext) {
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("Play", &canvas->transform())->SetActive(false);  // hidden still gets tapped
    Load("tap Canvas/Play\ntap 5 6\nkey back\nstick 1 -1\nstick 0 0\ndrag 0 0 60 0 0.05\n");
    Run();
    ASSERT_FALSE(runner->failed()) << runner->error().message;
    std::vector<std::string> want = {
        "f1 down 100 200", "f2 up 100 200", "f3 down 5 6",  "f4 up 5 6",   "f5 keydown back",
        "f6 keyup back",   "f7 stick 1 -1", "f7 stick 0 0", "f7 down 0 0", "f8 move 20 0",
        "f9 move 40 0",    "f10 move 60 0", "f11 up 60 0",
    };
    EXPECT_EQ(host.calls, want);
    EXPECT_EQ(frames, 11);
}

TEST_F(ScriptRunnerTest, WaitUntilSeesEventsOfTheCommandsBeforeItOnce) {
    // Two sounds in the tap's own frames: both are seen, each by one wait-until.
    Load(
        "tap 1 1\nwait-until sfx clip=A timeout 0\nwait-until sfx clip=A timeout 0\nwait-until sfx timeout "
        "1\n");
    Run([](uint64_t frame) {
        if (frame == 1 || frame == 2) engine::Trace::Emit("sfx", {{"clip", "A"}});
        if (frame == 30) engine::Trace::Emit("sfx", {{"clip", "B"}});
    });
    ASSERT_FALSE(runner->failed()) << runner->error().message;
    EXPECT_EQ(frames, 30);
}

TEST_F(ScriptRunnerTest, ErrorsNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\nwait-until bgm timeout 0.5\n", 2, "no matching event within 0.5 s"},
        {"tap Canvas/Nope\n", 1, "no object at Canvas/Nope"},
        {"tap NotUi\n", 1, "NotUi is not a UI object"},
        {"wait 0\nscreenshot a.png\n", 2, "no renderer"},
    };
    engine::GameObject::Create("NotUi");
    host.screenshotProblem = "no renderer";
    for (const auto& c : cases) {
        events.clear();
        Load(c.script);
        Run();
        ASSERT_TRUE(runner->failed()) << c.script;
        EXPECT_EQ(runner->error().line, c.line) << c.script;
        EXPECT_EQ(runner->error().message, c.message);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["ev"], "script-error");
        EXPECT_EQ(events.back()["line"], c.line);
    }
}

TEST_F(ScriptRunnerTest, GameQuitEndsAWaitForQuitButNotAWait) {
    Load("wait 0.1\nwait-until quit\nwindow hide\n");
    Run([](uint64_t frame) {
        if (frame == 20) {
            engine::Application::Quit();
            engine::Trace::Emit("quit", {{"by", "game"}});
        }
    });
    EXPECT_FALSE(runner->failed()) << runner->error().message;
    EXPECT_EQ(host.calls, std::vector<std::string>{"f21 hide"});

    engine::Engine second;  // a fresh quit flag
    FakeHost host2(second);
    engine::Script script;
    engine::ScriptError error;
    ASSERT_TRUE(engine::ParseScript("wait 1\n", script, error));
    engine::ScriptRunner r(std::move(script), host2, second);
    r.BeforeFrame();
    second.Tick(1.0 / 60.0);
    r.OnGameQuit();
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error().message, "the game quit before this line was done");
}

TEST_F(ScriptRunnerTest, QuitStopsTheScriptAndEveryCommandIsTraced) {
    Load("window hide\nquit\nwait 5\n");
    Run();
    EXPECT_TRUE(runner->quitCommand());
    EXPECT_EQ(frames, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "script");
    EXPECT_EQ(events[0]["line"], 1);
    EXPECT_EQ(events[0]["cmd"], "window hide");
    EXPECT_EQ(events[1]["cmd"], "quit");
}
