// The animator: clips sampled onto children, transitions, Play, events, enable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ComponentMethods.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/tween/ColorAccessors.h"

using namespace engine;
using nlohmann::json;

namespace {

class Glow : public Component {
public:
    Color color{1, 0, 0, 1};
};
ENGINE_REGISTER_COLOR(
    Glow, [](Glow& g) { return g.color; }, [](Glow& g, const Color& c) { g.color = c; });

class Stepper : public Component {
public:
    std::vector<std::string> calls;
    void Puff() { calls.push_back("Puff"); }
    void Done() {
        calls.push_back("Done");
        GetComponent<Animator>()->Play("Idle");
    }
};
ENGINE_REGISTER_METHODS(Stepper, m) {
    m.Method("Puff", &Stepper::Puff);
    m.Method("Done", &Stepper::Done);
}

class Door : public Component {
public:
    int opened = 0;
    void Open() { ++opened; }
};
class TrapDoor : public Door {};
ENGINE_REGISTER_METHODS(Door, m) {
    m.Method("Open", &Door::Open);
}

const char* CONTROLLER = R"({
  "parameters": {"WalkSpeed": 0.0, "Catch": false},
  "clips": {
    "Walk": {"length": 1, "loop": true,
             "tracks": [{"path": "Model/Body", "property": "position",
                         "keys": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]},
                        {"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]},
                        {"path": "Model/Body", "property": "alpha", "keys": [[0, 1], [1, 0]]}],
             "events": [{"time": 0, "method": "Puff"}, {"time": 0.5, "method": "Puff"}]},
    "Wave": {"tracks": [{"path": "Model", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}],
             "events": [{"time": 0.5, "method": "Done"}]}
  },
  "states": [
    {"name": "Idle", "transitions": [{"to": "Walk", "when": [["WalkSpeed", ">", 0.5]]}]},
    {"name": "Walk", "clip": "Walk",
     "transitions": [{"to": "Idle", "when": [["WalkSpeed", "<", 0.5]]}]},
    {"name": "Wave", "clip": "Wave"},
    {"name": "Caught", "clip": {"tracks": [{"path": "Model", "property": "position", "keys": [[0, 0, 5, 0]]}]},
     "transitions": [{"to": "Idle", "exitTime": 2}]}
  ],
  "anyState": [{"to": "Caught", "when": [["Catch", "==", true]]}]
})";

class Animators : public enginetest::EngineTest {
protected:
    GameObject* root = GameObject::Create("guard");
    Transform& model = GameObject::Create("Model", &root->transform())->transform();
    Transform& body = GameObject::Create("Body", &model)->transform();
    Glow* glow = body.gameObject().AddComponent<Glow>();
    Stepper* stepper = root->AddComponent<Stepper>();
    Animator* anim = root->AddComponent<Animator>();

    void SetUp() override {
        std::shared_ptr<const AnimatorController> c = AnimatorController::FromJson(json::parse(CONTROLLER));
        ASSERT_NE(c, nullptr);
        anim->SetController(c);
    }
    void Quarter(int n = 1) { Tick(n, 0.25); }
};

TEST_F(Animators, WalkClipAtSeveralTimes) {
    anim->SetFloat("WalkSpeed", 1);
    Quarter();  // enters Walk, then plays a quarter of it
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_NEAR(body.localPosition().y, 0.5f, 1e-5);
    EXPECT_NEAR(model.localEulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(glow->color.a, 0.75f, 1e-5);
    EXPECT_EQ(glow->color.r, 1);
    Quarter();
    EXPECT_NEAR(body.localPosition().y, 1, 1e-5);
    EXPECT_NEAR(model.localEulerAngles().y, 180, 1e-3);
    Quarter(3);  // 1.25 s: the loop wrapped
    EXPECT_NEAR(body.localPosition().y, 0.5f, 1e-5);
    EXPECT_NEAR(glow->color.a, 0.75f, 1e-5);
}

TEST_F(Animators, NonLoopingClipHoldsItsLastKey) {
    anim->Play("Wave");
    Quarter();
    EXPECT_NEAR(model.localScale().x, 1.5f, 1e-5);
    Quarter(4);
    EXPECT_EQ(model.localScale(), Vec3(2));
}

TEST_F(Animators, TransitionsOnFloatBoolAndExitTime) {
    Quarter();
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetFloat("WalkSpeed", 0.6f);
    Quarter();
    EXPECT_EQ(anim->currentState(), "Walk");
    anim->SetFloat("WalkSpeed", 0.5f);  // not below 0.5: stays
    Quarter();
    EXPECT_EQ(anim->currentState(), "Walk");
    anim->SetFloat("WalkSpeed", 0);
    Quarter();
    EXPECT_EQ(anim->currentState(), "Idle");

    anim->SetBool("Catch", true);
    Quarter();
    EXPECT_EQ(anim->currentState(), "Caught");
    EXPECT_EQ(model.localPosition().y, 5);
    Quarter(3);
    EXPECT_EQ(anim->currentState(), "Caught");  // the any-state transition does not restart it
    EXPECT_NEAR(anim->stateTime(), 1, 1e-9);
    anim->SetBool("Catch", false);
    Quarter(5);  // a pose counts a second as one play; exit at 2
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(anim->GetBool("Catch") == false);
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 0);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

TEST_F(Animators, EventsFireOncePerLoop) {
    anim->SetFloat("WalkSpeed", 1);
    Tick(119);  // just short of 2 s: two loops, each with an event at 0 and one at 0.5
    EXPECT_EQ(stepper->calls.size(), 4u);
    Tick(1, 1.0 / 3);  // one long frame across the loop boundary
    EXPECT_EQ(stepper->calls.size(), 5u);
}

TEST_F(Animators, AnEventMayChangeTheState) {
    anim->Play("Wave");
    Quarter(4);
    EXPECT_EQ(stepper->calls, std::vector<std::string>{"Done"});
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(Animators, DisabledAnimatorHoldsAndEnablingRestarts) {
    anim->SetFloat("WalkSpeed", 1);
    Quarter();
    anim->SetEnabled(false);
    Quarter(2);
    EXPECT_NEAR(anim->stateTime(), 0.25, 1e-9);
    anim->Play("Wave");  // kept for when it is enabled again
    anim->SetEnabled(true);
    EXPECT_EQ(anim->currentState(), "Wave");
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(anim->currentState(), "Idle");  // activation starts the default state
}

TEST_F(Animators, BadNamesWarnOnceAndChangeNothing) {
    for (int i = 0; i < 3; ++i) {
        anim->Play("Dance");
        anim->SetFloat("Speed", 1);
        anim->SetBool("WalkSpeed", true);  // a float, not a bool
    }
    EXPECT_FALSE(anim->GetBool("Nope"));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::WARNING), 4);
}

TEST_F(Animators, MissingTargetsAndReceiversWarnOnce) {
    auto bad = AnimatorController::FromJson(json::parse(R"({
      "clips": {"c": {"length": 0.5, "loop": true,
                      "tracks": [{"path": "Nowhere", "property": "position", "keys": [[0, 1, 1, 1]]},
                                 {"path": "Model", "property": "alpha", "keys": [[0, 0.5]]}],
                      "events": [{"time": 0.1, "method": "NoSuchMethod"}]}},
      "states": [{"name": "s", "clip": "c"}]})"));
    ASSERT_NE(bad, nullptr);
    anim->SetController(std::move(bad));
    Tick(90);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 3);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(Animators, MethodsRegisteredOnABaseAreFoundOnDerivedTypes) {
    auto* trap = root->AddComponent<TrapDoor>();
    EXPECT_TRUE(ComponentMethods::Call(*root, "Open"));
    EXPECT_EQ(trap->opened, 1);
    EXPECT_FALSE(ComponentMethods::Call(*root, "Close"));
}

TEST_F(Animators, ATargetDestroyedMidClipIsSkipped) {
    anim->SetFloat("WalkSpeed", 1);
    Quarter();
    Destroy(&body.gameObject());
    Quarter(4);
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_NEAR(model.localEulerAngles().y, 90, 1e-3);  // the other tracks go on
}

}  // namespace
