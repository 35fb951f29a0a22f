#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Probe : public Component {
public:
    std::string id = "?";
    void Awake() override { events.push_back(id + ".Awake"); }
    void OnEnable() override { events.push_back(id + ".OnEnable"); }
    void Start() override { events.push_back(id + ".Start"); }
    void Update() override { events.push_back(id + ".Update"); }
    void LateUpdate() override { events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { events.push_back(id + ".OnDestroy"); }
};

class Quiet : public Component {};

class Lifecycle : public enginetest::EngineTest {
protected:
    void SetUp() override { events.clear(); }
    Probe* Make(const std::string& id, Transform* parent = nullptr) {
        auto* p = GameObject::Create(id, parent)->AddComponent<Probe>();
        p->id = id;
        return p;
    }
};

TEST_F(Lifecycle, CreationFirstFrameAndOrder) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>()->id = "a";
    // Awake/OnEnable ran inside AddComponent, before the id was set.
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    events.clear();
    Make("b");
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable", "a.Start", "b.Start", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    events.clear();
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationPropagatesParentFirstAndAwakesOnce) {
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    auto* child = GameObject::Create("c", &root->transform());
    auto* probe = child->AddComponent<Probe>();
    probe->id = "c";
    EXPECT_TRUE(events.empty());  // inactive parent: no Awake yet
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    events.clear();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    EXPECT_EQ(scene().CountObjectsOfType<Probe>(), 1);
    root->SetActive(false);
    EXPECT_EQ(scene().CountObjectsOfType<Probe>(), 0);
    EXPECT_EQ(scene().CountObjectsOfType<Probe>(true), 1);
    EXPECT_EQ(scene().FindObjectOfType<Probe>(), nullptr);
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateAndStart) {
    auto* p = Make("p");
    p->SetEnabled(false);
    events.clear();
    Tick();
    EXPECT_TRUE(events.empty());
    p->SetEnabled(true);
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredButRefsReadNoneAtOnce) {
    auto* p = Make("p");
    auto* kid = Make("k", &p->transform());
    Ref<Probe> ref = p;
    Ref<GameObject> kidObj = &kid->gameObject();
    Tick();
    events.clear();
    Destroy(&p->gameObject());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidObj);
    EXPECT_EQ(scene().Find("p"), nullptr);
    EXPECT_TRUE(events.empty());
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable", "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto* p = Make("p");
    GameObject* go = &p->gameObject();
    Ref<GameObject> goRef = go;
    auto* q = go->AddComponent<Quiet>();
    Destroy(p);
    Tick();
    ASSERT_TRUE(goRef);  // the object is still there
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go->GetComponent<Quiet>(), q);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            auto* p = GameObject::Create("late")->AddComponent<Probe>();
            p->id = "late";
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    events.clear();
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, BuildDefersAwakeUntilTheTreeIsComplete) {
    scene().BeginBuild();
    auto* root = GameObject::Create("root");
    auto* a = root->AddComponent<Probe>();
    a->id = "root";
    auto* off = GameObject::Create("off", &root->transform());
    off->AddComponent<Probe>()->id = "off";
    off->SetActive(false);
    EXPECT_TRUE(events.empty());
    scene().EndBuild(root);
    EXPECT_EQ(events, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));
}

}  // namespace
