// Reading controllers from JSON: what good data becomes, and bad data rejected
// with a message that points at the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(AnimatorControllerJson, GoodDataBecomesStatesClipsAndTransitions) {
    auto c = AnimatorController::FromJson(json::parse(R"({
      "parameters": {"Walk": false, "Speed": 2.5},
      "clips": {"Step": {"loop": true, "length": 0.8,
                         "tracks": [{"path": "Legs", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, 30, 0, 0]]}],
                         "events": [{"time": 0.4, "method": "Puff"}]}},
      "states": [{"name": "Idle", "transitions": [{"to": "Walking", "when": [["Walk", "==", true], ["Speed", ">", 1]]}]},
                 {"name": "Walking", "clip": "Step", "speed": 2},
                 {"name": "Fade", "clip": {"tracks": [{"property": "alpha", "component": "Image", "keys": [[0.5, 0]]}]},
                  "transitions": [{"to": "Idle", "exitTime": 1}]}],
      "defaultState": "Walking"
    })"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->parameters.size(), 2u);
    EXPECT_EQ(c->parameters[c->FindParameter("Walk")].type, AnimatorParameter::Type::BOOL);
    EXPECT_EQ(c->parameters[c->FindParameter("Speed")].defaultValue, 2.5f);
    EXPECT_EQ(c->defaultState, 1);
    const AnimatorState& idle = c->states[0];
    ASSERT_EQ(idle.transitions.size(), 1u);
    EXPECT_EQ(idle.transitions[0].to, 1);
    EXPECT_EQ(idle.transitions[0].conditions.size(), 2u);
    const AnimationClip& step = c->clips[c->states[1].clip];
    EXPECT_TRUE(step.loop);
    EXPECT_EQ(step.length, 0.8f);
    EXPECT_EQ(step.tracks[0].Sample(0.2f), Vec3(15, 0, 0));
    const AnimationClip& fade = c->clips[c->states[2].clip];
    EXPECT_EQ(fade.name, "Fade");
    EXPECT_EQ(fade.length, 0.5f);  // from its last key
    EXPECT_EQ(fade.tracks[0].component, "Image");
    EXPECT_EQ(c->states[2].transitions[0].exitTime, 1);
}

struct Bad {
    const char* name;
    const char* json;
    const char* pointer;  // where the message must point
};

const Bad BAD[] = {
    {"NotAnObject", R"([1, 2])", "/: expected an object"},
    {"NoStates", R"({"parameters": {}})", "/states"},
    {"UnknownKey", R"({"states": [{"name": "a", "loop": true}]})", "/states/0/loop: unknown key"},
    {"DuplicateState", R"({"states": [{"name": "a"}, {"name": "a"}]})", "/states/1/name"},
    {"DanglingTransition", R"({"states": [{"name": "a", "transitions": [{"to": "b", "exitTime": 1}]}]})",
     "/states/0/transitions/0/to: no state \"b\""},
    {"UnknownParameter",
     R"({"states": [{"name": "a", "transitions": [{"to": "a", "when": [["X", ">", 1]]}]}]})",
     "/states/0/transitions/0/when/0/0"},
    {"BoolComparedWithGreater",
     R"({"parameters": {"B": false}, "states": [{"name": "a", "transitions": [{"to": "a", "when": [["B", ">", 1]]}]}]})",
     "/states/0/transitions/0/when/0/1"},
    {"FloatComparedWithBool",
     R"({"parameters": {"F": 0}, "states": [{"name": "a", "transitions": [{"to": "a", "when": [["F", ">", true]]}]}]})",
     "/states/0/transitions/0/when/0/2"},
    {"TransitionWithNothingToWaitFor", R"({"states": [{"name": "a", "transitions": [{"to": "a"}]}]})",
     "/states/0/transitions/0: a transition needs"},
    {"MissingClip", R"({"states": [{"name": "a", "clip": "nope"}]})", "/states/0/clip: no clip"},
    {"UnknownProperty",
     R"({"clips": {"c": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}, "states": [{"name": "a"}]})",
     "/clips/c/tracks/0/property"},
    {"ShortKey",
     R"({"clips": {"c": {"tracks": [{"property": "position", "keys": [[0, 1, 2]]}]}}, "states": [{"name": "a"}]})",
     "/clips/c/tracks/0/keys/0"},
    {"KeysOutOfOrder",
     R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [[1, 1], [0.5, 0]]}]}}, "states": [{"name": "a"}]})",
     "/clips/c/tracks/0/keys/1/0"},
    {"NoKeys",
     R"({"clips": {"c": {"tracks": [{"property": "scale", "keys": []}]}}, "states": [{"name": "a"}]})",
     "/clips/c/tracks/0/keys"},
    {"LoopOfLengthZero", R"({"clips": {"c": {"loop": true}}, "states": [{"name": "a"}]})", "/clips/c/loop"},
    {"LengthShorterThanAnEvent",
     R"({"clips": {"c": {"length": 0.2, "events": [{"time": 0.5, "method": "m"}]}}, "states": [{"name": "a"}]})",
     "/clips/c/length"},
    {"EventWithoutMethod", R"({"clips": {"c": {"events": [{"time": 0.5}]}}, "states": [{"name": "a"}]})",
     "/clips/c/events/0"},
    {"StringForANumber", R"({"states": [{"name": "a", "speed": "fast"}]})",
     "/states/0/speed: expected a number"},
    {"NegativeSpeed", R"({"states": [{"name": "a", "speed": -1}]})", "/states/0/speed"},
    {"BadDefault", R"({"states": [{"name": "a"}], "defaultState": "z"})", "/defaultState"},
    {"ComponentOnAPositionTrack",
     R"({"clips": {"c": {"tracks": [{"property": "position", "component": "Image", "keys": [[0, 1, 1, 1]]}]}},
         "states": [{"name": "a"}]})",
     "/clips/c/tracks/0/component"},
};

void PrintTo(const Bad& b, std::ostream* os) {
    *os << b.name;
}

class AnimatorControllerBad : public ::testing::TestWithParam<Bad> {};

TEST_P(AnimatorControllerBad, RejectedWithOneMessageAtTheFault) {
    const Bad& b = GetParam();
    std::string error;
    EXPECT_EQ(AnimatorController::FromJson(json::parse(b.json), &error), nullptr);
    EXPECT_NE(error.find(b.pointer), std::string::npos) << error;

    LogCapture log;  // without an error string, the message is one warning
    EXPECT_EQ(AnimatorController::FromJson(json::parse(b.json)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
}

INSTANTIATE_TEST_SUITE_P(All, AnimatorControllerBad, ::testing::ValuesIn(BAD),
                         [](const auto& info) { return std::string(info.param.name); });

// The template loader sets an animator's controller through the registered field,
// inline or by resource path.
class RecordingContext : public LoadContext {
public:
    std::string failure;
    void Fail(const std::string& message) override { failure = message; }
    void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {}
};

class AnimatorField : public enginetest::EngineTest {
protected:
    Animator* anim = GameObject::Create("a")->AddComponent<Animator>();
    const FieldInfo* field = nullptr;
    RecordingContext ctx;
    void SetUp() override {
        const ComponentType* type = ComponentRegistry::Find("Animator");
        ASSERT_NE(type, nullptr);
        field = type->FindField("controller");
        ASSERT_NE(field, nullptr);
    }
};

TEST_F(AnimatorField, InlineControllerOrAFaultForTheLoader) {
    EXPECT_TRUE(field->set(anim, json::parse(R"({"states": [{"name": "Open"}]})"), ctx));
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_FALSE(field->set(anim, json::parse(R"({"states": []})"), ctx));
    EXPECT_NE(ctx.failure.find("/states"), std::string::npos);
    EXPECT_FALSE(field->set(anim, json(3), ctx));
}

TEST_F(AnimatorField, ControllerByResourcePath) {
    auto root = std::filesystem::temp_directory_path() / ("tiptoe_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Animations");
    std::ofstream(root / "Animations" / "Door.controller.json") << R"({"states": [{"name": "Shut"}]})";
    std::ofstream(root / "Animations" / "Broken.controller.json") << R"({"states": [)";
    const std::filesystem::path saved = AssetStore::Root();
    AssetStore::SetRoot(root);
    EXPECT_TRUE(field->set(anim, json("Animations/Door"), ctx));
    EXPECT_EQ(anim->currentState(), "Shut");
    EXPECT_TRUE(field->set(anim, json("Animations/Broken"), ctx));  // a warning, and no controller
    EXPECT_EQ(anim->controller(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 2);  // not valid JSON; not found
    AssetStore::SetRoot(saved);
    std::filesystem::remove_all(root);
}

}  // namespace
