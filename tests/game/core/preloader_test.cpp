/*
 * Checks the coroutines of PreLoader, which fetch an asset by path, wait for one physics step and
 * hand the result to a callback. Load hands over a new copy of an object template, while LoadRaw
 * and LoadAudio hand over the stored asset itself. A test starts the routines on the Host
 * component, advances frames and inspects what the callback received. A failed load still calls
 * back, with null, and logs a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateFixture.h"
#include "engine/object/Scene.h"
#include "game/core/Const.h"
#include "game/core/PreLoader.h"

using namespace engine;

namespace {

struct Host : Component {};

// Stands in for a real screen on the template. Its count shows whether Awake has already run when
// a callback sees the copy.
struct Screen : Component {
    static constexpr const char* TYPE_NAME = "PreLoaderScreen";
    int awoken = 0;
    void Awake() override { ++awoken; }
};

}  // namespace

// Registers the type so that the name "PreLoaderScreen" in the template text below yields a
// Screen.
ENGINE_REGISTER_COMPONENT(Screen, r) {}

namespace {

class PreLoaderTest : public enginetest::TemplateTest {
protected:
    Host* host = nullptr;
    GameObject* canvas = nullptr;
    std::vector<GameObject*> got;
    int calls = 0;

    void SetUp() override {
        TemplateTest::SetUp();
        Write(
            "Prefabs/UI/MainMenu.json",
            R"({"position": [0, 5, 0], "components": ["PreLoaderScreen"], "children": [{"name": "Play"}]})");
        host = GameObject::Create("Host")->AddComponent<Host>();
        canvas = GameObject::Create("Canvas");
        // The canvas is moved along x and the template sits at y = 5, so local and world placement
        // differ: a child copy has local (0, 5, 0) but world (100, 5, 0).
        canvas->transform().SetLocalPosition({100, 0, 0});
    }
    // Records null results too, so a failed load shows up as a null entry in got and still adds to
    // calls.
    PreLoader::ObjectCallback Keep() {
        return [this](GameObject* go) {
            ++calls;
            got.push_back(go);
        };
    }
    // Frames of 1/60 s: the first frame holds no physics step, the second holds one.
    void UntilOneStep() { Tick(2); }
    std::string NotFoundText(const std::string& path) {
        return "This Path: " + path + " may not be found, therefore return null";
    }
};

TEST_F(PreLoaderTest, CopiesUnderTheParentAndSetsTheFlagAfterTheCallback) {
    bool activeInCallback = false;
    // Stays -1 if the callback gets no object, which differs from 0, a copy whose Awake has not
    // run.
    int awokenInCallback = -1;
    // The callback holds references to locals of this test, so the routine has to finish before
    // the test returns; UntilOneStep sees to that.
    host->StartCoroutine(PreLoader::Load(
        std::string(Const::UI_PATH) + "MainMenu",
        [&](GameObject* go) {
            ++calls;
            got.push_back(go);
            activeInCallback = go && go->activeSelf();
            awokenInCallback = go ? go->GetComponent<Screen>()->awoken : -1;
        },
        &canvas->transform(), false));
    UntilOneStep();
    ASSERT_EQ(calls, 1);
    GameObject* menu = got[0];
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform().parent(), &canvas->transform());
    EXPECT_EQ(scene().Find("Canvas/MainMenu/Play")->transform().parent(), &menu->transform());
    EXPECT_EQ(menu->transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_TRUE(activeInCallback);  // the callback sees the template's own state
    EXPECT_EQ(awokenInCallback, 1);
    EXPECT_FALSE(menu->activeSelf());  // right after the callback
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PreLoaderTest, EachOverloadPlacesTheCopyAndTreatsTheFlagAsItsTableSays) {
    std::string path = "Prefabs/UI/MainMenu";
    host->StartCoroutine(PreLoader::Load(path, Keep()));
    host->StartCoroutine(PreLoader::Load(path, Keep(), &canvas->transform()));
    // A literal false is an exact match for the bool flag and does not convert to a Transform
    // pointer, so this is the overload without a parent, and the copy ends up as an inactive root.
    host->StartCoroutine(PreLoader::Load(path, Keep(), false));
    host->StartCoroutine(PreLoader::Load(path, Keep(), &canvas->transform(), true));
    UntilOneStep();
    // The checks below go by index: results arrive in the order in which the routines were
    // started.
    ASSERT_EQ(got.size(), 4u);
    for (GameObject* go : got) ASSERT_NE(go, nullptr);
    EXPECT_EQ(got[0]->transform().parent(), nullptr);
    EXPECT_EQ(got[0]->transform().position(), Vec3(0, 5, 0));  // at the template's placement
    EXPECT_EQ(got[1]->transform().parent(), &canvas->transform());
    EXPECT_EQ(got[1]->transform().position(), Vec3(100, 5, 0));
    EXPECT_EQ(got[2]->transform().parent(), nullptr);
    EXPECT_FALSE(got[2]->activeSelf());
    EXPECT_TRUE(got[3]->activeSelf());
    // Two of the four loads named the canvas as parent.
    EXPECT_EQ(canvas->transform().childCount(), 2);  // nothing cached: every load is a new copy
}

TEST_F(PreLoaderTest, AnAssetThereAtOnceStillArrivesOnlyAfterOnePhysicsStep) {
    ASSERT_NE(AssetStore::Load<ObjectTemplate>("Prefabs/UI/MainMenu"), nullptr);  // already in the store
    host->StartCoroutine(PreLoader::Load("Prefabs/UI/MainMenu", Keep(), &canvas->transform(), true));
    host->StartCoroutine(
        PreLoader::LoadRaw("Prefabs/UI/MainMenu", [this](const ObjectTemplate*) { ++calls; }));
    EXPECT_EQ(calls, 0);
    Tick(1);  // 1/60 s: no physics step yet
    EXPECT_EQ(calls, 0);
    // The copy itself is held back too, not just the callback.
    EXPECT_EQ(canvas->transform().childCount(), 0);
    Tick(1);
    EXPECT_EQ(calls, 2);
    Tick(10);
    EXPECT_EQ(calls, 2);  // exactly once each
}

TEST_F(PreLoaderTest, NothingAtThePathWarnsWithThePathAndHandsNone) {
    const std::string path = "Prefabs/UI/Nothing";
    // The false flag matters here: with no copy there is nothing to deactivate, and the callback
    // must still get its null.
    host->StartCoroutine(PreLoader::Load(path, Keep(), &canvas->transform(), false));
    host->StartCoroutine(PreLoader::LoadRaw(path, [this](const ObjectTemplate* t) {
        ++calls;
        EXPECT_EQ(t, nullptr);
    }));
    host->StartCoroutine(PreLoader::LoadAudio("Audio/SFX/Nothing", [this](AudioClip* c) {
        ++calls;
        EXPECT_EQ(c, nullptr);
    }));
    UntilOneStep();
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], nullptr);
    // Load and LoadRaw each warn about this path; the audio load adds the third warning.
    EXPECT_EQ(log.Count(LogLevel::WARNING, NotFoundText(path)), 2);
    EXPECT_EQ(log.Count(LogLevel::WARNING, NotFoundText("Audio/SFX/Nothing")), 1);
    EXPECT_EQ(Warnings(), 3);
}

TEST_F(PreLoaderTest, LoadRawHandsTheTemplateItselfAndAddsNoObject) {
    // Counted after SetUp, so Host and Canvas are already included.
    size_t before = scene().ObjectCount();
    const ObjectTemplate* handed = nullptr;
    host->StartCoroutine(
        PreLoader::LoadRaw("Prefabs/UI/MainMenu", [&](const ObjectTemplate* t) { handed = t; }));
    UntilOneStep();
    ASSERT_NE(handed, nullptr);
    // The same pointer as the store's own shows that no copy was made.
    EXPECT_EQ(handed, AssetStore::Load<ObjectTemplate>("Prefabs/UI/MainMenu"));
    EXPECT_EQ(handed->root().name, "MainMenu");
    EXPECT_EQ(scene().ObjectCount(), before);
}

TEST_F(PreLoaderTest, LoadAudioHandsTheStoresClip) {
    AudioClip* accept = AssetStore::Put("Audio/SFX/Accept", AudioClip::Make("Accept", 0.25));
    AudioClip* handed = nullptr;
    host->StartCoroutine(
        PreLoader::LoadAudio(std::string(Const::SFX_PATH) + "Accept", [&](AudioClip* c) { handed = c; }));
    UntilOneStep();
    EXPECT_EQ(handed, accept);
}

// Awaits the loader from within another routine. The pointers are copied into the coroutine, but
// what they point to belongs to the caller and must outlive the run. The mark becomes true only if
// the callback had already delivered an object when the await returned.
Routine LoadThenMark(GameObject** out, bool* after, Transform* parent) {
    co_await PreLoader::Load(
        "Prefabs/UI/MainMenu", [out](GameObject* go) { *out = go; }, parent, false);
    *after = *out != nullptr;  // the awaited loader has finished, callback included
}

TEST_F(PreLoaderTest, AnAwaitingRoutineGoesOnOnlyOnceTheLoaderHasFinished) {
    GameObject* menu = nullptr;
    bool after = false;
    host->StartCoroutine(LoadThenMark(&menu, &after, &canvas->transform()));
    Tick(1);
    EXPECT_FALSE(after);
    UntilOneStep();
    EXPECT_TRUE(after);
    ASSERT_NE(menu, nullptr);
    // The flag is applied before the awaiting routine goes on, so the menu is already inactive.
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(PreLoaderTest, AParentDestroyedDuringTheWaitGivesNoneInsteadOfACopy) {
    host->StartCoroutine(PreLoader::Load("Prefabs/UI/MainMenu", Keep(), &canvas->transform(), true));
    // Comes after the routine has started but before any frame, so the parent is lost during the
    // wait. The template does exist, so the one warning is due to the parent.
    Destroy(canvas);
    UntilOneStep();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got[0], nullptr);
    EXPECT_EQ(scene().Find("MainMenu"), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(PreLoaderTest, ACallbackThatDestroysTheCopyIsNoTrouble) {
    // With the flag set to false the loader still has a step to do after the callback, and by then
    // Destroy has been called on the copy.
    host->StartCoroutine(PreLoader::Load(
        "Prefabs/UI/MainMenu", [](GameObject* go) { Destroy(go); }, &canvas->transform(), false));
    UntilOneStep();
    EXPECT_EQ(canvas->transform().childCount(), 0);
}

TEST_F(PreLoaderTest, GetFindsTheComponentOrNone) {
    GameObject* go = GameObject::Create("g");
    Screen* s = go->AddComponent<Screen>();
    EXPECT_EQ(PreLoader::Get<Screen>(go), s);
    EXPECT_EQ(PreLoader::Get<Host>(go), nullptr);
    // A null object gives null, so the result of a failed load can be passed straight in.
    EXPECT_EQ(PreLoader::Get<Screen>(nullptr), nullptr);
}

}  // namespace
