#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/SingletonComponent.h"

using namespace engine;

namespace {

struct TestManager : SingletonComponent<TestManager> {
    static constexpr const char* TYPE_NAME = "TestManager";
};
struct OtherManager : SingletonComponent<OtherManager> {};
// A manager may reach itself while it is being made.
struct SelfAsking : SingletonComponent<SelfAsking> {
    int awakeCalls = 0;
    SelfAsking* seenInAwake = nullptr;
    void Awake() override {
        ++awakeCalls;
        seenInAwake = Instance();
    }
};

// Asks for the manager while the scene is torn down.
struct LateAsker : Component {
    static inline int asked = 0;
    static inline int gotOne = 0;
    void OnDestroy() override {
        ++asked;
        gotOne += TestManager::Instance() != nullptr;
    }
};

class SingletonTest : public coretest::CoreTest {
protected:
    TestManager* Place(const char* name) { return GameObject::Create(name)->AddComponent<TestManager>(); }
};

}  // namespace

TEST_F(SingletonTest, FoundOnceAndKeptUnchanged) {
    TestManager* placed = Place("Managers");
    EXPECT_EQ(TestManager::Instance(), placed);
    // A later read does not search again: the kept one is handed out even once inactive.
    placed->gameObject().SetActive(false);
    Place("Another");
    EXPECT_EQ(TestManager::Instance(), placed);
    EXPECT_FALSE(placed->gameObject().dontDestroyOnLoad);
    EXPECT_EQ(placed->gameObject().name, "Managers");
}

TEST_F(SingletonTest, MissingOneIsMadeOnAHolder) {
    Place("Inactive")->gameObject().SetActive(false);  // only active components count
    TestManager* made = TestManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) TestManager");
    EXPECT_TRUE(made->gameObject().dontDestroyOnLoad);
    EXPECT_EQ(TestManager::Instance(), made);
    EXPECT_EQ(scene().CountObjectsOfType<TestManager>(), 1);
    EXPECT_EQ(OtherManager::Instance()->gameObject().name, "(singleton) OtherManager");

    SelfAsking* self = SelfAsking::Instance();
    EXPECT_EQ(self->awakeCalls, 1);
    EXPECT_EQ(self->seenInAwake, self);
    EXPECT_EQ(self->gameObject().name, "(singleton) SelfAsking");
    EXPECT_EQ(scene().CountObjectsOfType<SelfAsking>(), 1);
}

TEST_F(SingletonTest, DuplicatesAreToleratedSilently) {
    TestManager* a = Place("A");
    TestManager* b = Place("B");
    TestManager* got = TestManager::Instance();
    EXPECT_TRUE(got == a || got == b);
    EXPECT_TRUE(got->gameObject().dontDestroyOnLoad);
    EXPECT_EQ(scene().CountObjectsOfType<TestManager>(), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, NoneOnceAnyOfTheTypeIsDestroyed) {
    // The kept one: none from the call of Destroy on, also before its OnDestroy.
    TestManager* kept = Place("A");
    Place("B");
    ASSERT_EQ(TestManager::Instance(), kept);
    Destroy(&kept->gameObject());
    EXPECT_EQ(TestManager::Instance(), nullptr);
    Tick();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(scene().CountObjectsOfType<TestManager>(), 1);

    // A duplicate that was never handed out counts as well; other types are unaffected.
    OtherManager* other = OtherManager::Instance();
    GameObject* dup = GameObject::Create("dup");
    dup->AddComponent<OtherManager>();
    Destroy(dup);
    EXPECT_EQ(OtherManager::Instance(), other);  // its OnDestroy has not run yet
    Tick();
    EXPECT_EQ(OtherManager::Instance(), nullptr);
}

TEST_F(SingletonTest, TeardownHandsOutNoneAndTheNextEngineStartsClean) {
    LateAsker::asked = LateAsker::gotOne = 0;
    {
        Engine run;
        GameObject::Create("asker")->AddComponent<LateAsker>();
        ASSERT_NE(TestManager::Instance(), nullptr);
        GameObject::Create("asker2")->AddComponent<LateAsker>();
    }
    EXPECT_EQ(LateAsker::asked, 2);
    EXPECT_EQ(LateAsker::gotOne, 0);
    Engine next;
    TestManager* fresh = TestManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->gameObject().scene(), &next.scene());
}
