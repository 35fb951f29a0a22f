#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateFixture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/core/Trace.h"
#include "engine/object/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> awakeOrder;

struct Marker : Component {
    static constexpr const char* TYPE_NAME = "TplMarker";
    int value = 0;
};

struct Probe : Component {
    static constexpr const char* TYPE_NAME = "TplProbe";
    int count = 3;
    float speed = 1;
    std::string label = "x";
    std::vector<Vec3> points;
    Ref<GameObject> target;
    Ref<Marker> marker;
    std::vector<Ref<GameObject>> list;
    const ObjectTemplate* spawn = nullptr;

    bool targetAtAwake = false;
    int markersBelowAtAwake = 0;
    void Awake() override {
        awakeOrder.push_back(gameObject().name);
        targetAtAwake = static_cast<bool>(target);
        std::vector<Marker*> m;
        gameObject().GetComponentsInChildren(m, true);
        markersBelowAtAwake = static_cast<int>(m.size());
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Marker, r) {
    r.Field("value", &Marker::value);
}

ENGINE_REGISTER_COMPONENT(Probe, r) {
    r.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("points", &Probe::points)
        .Field("target", &Probe::target)
        .Field("marker", &Probe::marker)
        .Field("list", &Probe::list)
        .Field("spawn", &Probe::spawn);
}

namespace {

class Templates : public enginetest::TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        awakeOrder.clear();
    }
    const ObjectTemplate* Load(const std::string& path) { return AssetStore::Load<ObjectTemplate>(path); }
};

TEST_F(Templates, BuildsTheTreeWithItsPlacementAndFields) {
    Write("Prefabs/Menu.json", R"({
        "name": "Menu", "tag": "Finish", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
        "components": [{"type": "TplProbe", "count": 7, "speed": 2.5, "label": "hi", "points": [[0,0,0],[1,0,1]],
                        "target": "Panel/Play", "marker": "Panel/Play#TplMarker", "list": ["", "Panel"]}],
        "children": [
            {"name": "Panel", "scale": [1, 2, 3], "children": [
                {"name": "Play", "layer": "Player", "components": [{"type": "TplMarker", "value": 4}]}]},
            {"name": "Hidden", "active": false, "traced": true, "components": ["TplMarker"]}]
    })");
    const ObjectTemplate* t = Load("Prefabs/Menu");
    ASSERT_NE(t, nullptr) << LastWarning();
    EXPECT_EQ(t->nodes().size(), 4u);

    GameObject* parent = GameObject::Create("Canvas");
    parent->transform().SetLocalPosition({10, 0, 0});
    GameObject* menu = Instantiate(*t, &parent->transform());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(scene().Find("Canvas/Menu"), menu);  // named as in the template, no suffix
    EXPECT_EQ(menu->tag, "Finish");
    EXPECT_EQ(menu->layer, 5);
    EXPECT_EQ(menu->transform().localPosition(), Vec3(1, 2, 3));  // local to the parent
    EXPECT_NEAR(menu->transform().position().x, 11, 1e-5);
    EXPECT_NEAR(menu->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(menu->transform().localScale(), Vec3(2));

    auto* probe = menu->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    GameObject* play = scene().Find("Canvas/Menu/Panel/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->layer, 8);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->target.get(), play);
    EXPECT_EQ(probe->marker.get(), play->GetComponent<Marker>());
    EXPECT_EQ(play->GetComponent<Marker>()->value, 4);
    ASSERT_EQ(probe->list.size(), 2u);
    EXPECT_EQ(probe->list[0].get(), menu);  // "" is the template's top object
    EXPECT_EQ(probe->list[1].get(), scene().Find("Canvas/Menu/Panel"));

    GameObject* hidden = scene().Find("Canvas/Menu/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(hidden->traced);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(Templates, AtTheSceneRootACopyStandsAtTheTemplatesPlacement) {
    Write("Prefabs/A.json", R"({"position": [4, 5, 6]})");
    GameObject* a = Instantiate(*Load("Prefabs/A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "A");  // unnamed, the top object takes its file's name
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().position(), Vec3(4, 5, 6));
    GameObject* b = Instantiate(*Load("Prefabs/A"));
    EXPECT_NE(a, b);  // every copy is a new object
}

TEST_F(Templates, AwakeRunsAtOnceWhenTheWholeCopyExistsWithReferencesBound) {
    Write("A.json", R"({"name": "Root", "components": [{"type": "TplProbe", "target": "Kid"}],
        "children": [{"name": "Kid", "components": [{"type": "TplProbe", "target": ""}, "TplMarker"]}]})");
    GameObject* a = Instantiate(*Load("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(awakeOrder, (std::vector<std::string>{"Root", "Kid"}));  // before any Tick
    auto* rootProbe = a->GetComponent<Probe>();
    EXPECT_TRUE(rootProbe->targetAtAwake);
    EXPECT_EQ(rootProbe->markersBelowAtAwake, 1);  // the child's components existed at the root's Awake
    EXPECT_TRUE(a->transform().Find("Kid")->gameObject().GetComponent<Probe>()->targetAtAwake);
}

TEST_F(Templates, InactiveObjectsOfACopyWakeOnlyWhenActivated) {
    Write("A.json", R"({"name": "Root", "active": false, "components": ["TplProbe"],
        "children": [{"name": "Kid", "components": ["TplProbe"]}]})");
    GameObject* a = Instantiate(*Load("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(awakeOrder.empty());
    a->SetActive(true);
    EXPECT_EQ(awakeOrder, (std::vector<std::string>{"Root", "Kid"}));

    // Under an inactive parent the copy sleeps too, although it is active itself.
    awakeOrder.clear();
    Write("B.json", R"({"name": "B", "components": ["TplProbe"]})");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* b = Instantiate(*Load("B"), &off->transform());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(awakeOrder.empty());
}

TEST_F(Templates, PlacedTemplatesTakeOverridesOfFieldsPlacementAndChildren) {
    Write("Prefabs/Pieces/Guard.json", R"({
        "name": "Guard", "tag": "Player", "position": [9, 9, 9],
        "components": [{"type": "TplProbe", "count": 1, "speed": 3, "target": "Eye", "list": ["Eye", "Eye"]}],
        "children": [{"name": "Eye", "position": [0, 1, 0], "components": [{"type": "TplMarker", "value": 1}]}]
    })");
    Write("Prefabs/Stages/Stage1.json", R"({
        "name": "Stage1",
        "children": [
            {"name": "Trap", "components": ["TplMarker"]},
            {"template": "Prefabs/Pieces/Guard", "name": "Guard1", "position": [1, 0, 2], "rotation": [0, 180, 0]},
            {"template": "Prefabs/Pieces/Guard", "name": "Guard2", "position": [5, 0, 5],
             "set": {"TplProbe.count": 2, "TplProbe.marker": "Trap", "TplProbe.list": ["Guard1"],
                     "Eye:TplMarker.value": 7, "Eye:position": [0, 3, 0], "Hat:TplMarker.value": 8},
             "children": [{"name": "Hat", "components": ["TplMarker"]}]}]
    })");
    const ObjectTemplate* stage = Load("Prefabs/Stages/Stage1");
    ASSERT_NE(stage, nullptr) << LastWarning();
    GameObject* s = Instantiate(*stage);
    ASSERT_NE(s, nullptr);

    GameObject* g1 = scene().Find("Stage1/Guard1");
    GameObject* g2 = scene().Find("Stage1/Guard2");
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->transform().localPosition(), Vec3(1, 0, 2));  // the placement wins over the piece's own
    EXPECT_NEAR(g1->transform().localEulerAngles().y, 180, 1e-3);
    EXPECT_EQ(g1->tag, "Player");  // what the placement leaves alone stays as in the piece

    auto* p1 = g1->GetComponent<Probe>();
    auto* p2 = g2->GetComponent<Probe>();
    EXPECT_EQ(p1->count, 1);
    EXPECT_EQ(p2->count, 2);
    EXPECT_FLOAT_EQ(p2->speed, 3);
    // Paths inside the piece start at the piece; paths in the stage's overrides at the stage.
    EXPECT_EQ(p1->target.get(), scene().Find("Stage1/Guard1/Eye"));
    EXPECT_EQ(p2->target.get(), scene().Find("Stage1/Guard2/Eye"));
    EXPECT_EQ(p2->marker.get(), scene().Find("Stage1/Trap")->GetComponent<Marker>());
    ASSERT_EQ(p2->list.size(), 1u);  // an override replaces the whole list
    EXPECT_EQ(p2->list[0].get(), g1);

    EXPECT_EQ(scene().Find("Stage1/Guard1/Eye")->GetComponent<Marker>()->value, 1);
    EXPECT_EQ(scene().Find("Stage1/Guard2/Eye")->GetComponent<Marker>()->value, 7);
    EXPECT_EQ(scene().Find("Stage1/Guard2/Eye")->transform().localPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(scene().Find("Stage1/Guard2/Hat")->GetComponent<Marker>()->value, 8);
    EXPECT_EQ(Warnings(), 0);

    // The piece was loaded once, on the way, and is in the store on its own.
    EXPECT_EQ(AssetStore::Cached<ObjectTemplate>("Prefabs/Pieces/Guard"), Load("Prefabs/Pieces/Guard"));
}

TEST_F(Templates, ATemplateMayBeAVariantOfAnother) {
    Write("Base.json", R"({"name": "Base", "components": [{"type": "TplProbe", "label": "base"}]})");
    Write("Variant.json", R"({"template": "Base", "name": "Variant", "set": {"TplProbe.label": "variant"}})");
    GameObject* v = Instantiate(*Load("Variant"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name, "Variant");
    EXPECT_EQ(v->GetComponent<Probe>()->label, "variant");
}

TEST_F(Templates, AFieldMayHoldTheTemplateItIsIn) {
    Write("Spawner.json", R"({"components": [{"type": "TplProbe", "spawn": "Spawner"}]})");
    const ObjectTemplate* t = Load("Spawner");
    ASSERT_NE(t, nullptr) << LastWarning();
    GameObject* s = Instantiate(*t);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetComponent<Probe>()->spawn, t);
    EXPECT_EQ(Warnings(), 0);
}

struct BadCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the first is loaded
    std::vector<std::string> expect;                         // parts of the one warning
};

class BadTemplates : public Templates, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, YieldNoneWithOneWarningNamingFileAndPointer) {
    const BadCase& c = GetParam();
    for (auto& [file, text] : c.files) Write(file, text);
    std::string path = c.files.front().first.substr(0, c.files.front().first.size() - 5);
    size_t before = scene().ObjectCount();
    EXPECT_EQ(Load(path), nullptr);
    EXPECT_EQ(Warnings(), 1) << LastWarning();
    for (const std::string& part : c.expect)
        EXPECT_NE(LastWarning().find(part), std::string::npos) << LastWarning();
    EXPECT_EQ(scene().ObjectCount(), before);
}

std::string Nested(const std::string& inner, int levels) {
    std::string s = inner;
    for (int i = 0; i < levels; ++i) s = R"({"name": "n", "children": [)" + s + "]}";
    return s;
}

const BadCase BAD_CASES[] = {
    {"MalformedJson",
     {{"T.json", "{\"name\": \"T\",\n \"children\": [}"}},
     {"T.json at line 2", "malformed JSON"}},
    {"NotAnObject", {{"T.json", "[1, 2]"}}, {"T.json at the top: expected an object"}},
    {"UnknownKey",
     {{"T.json", R"({"name": "T", "postion": [0, 0, 0]})"}},
     {"T.json at /postion: unknown key"}},
    {"UnknownComponent",
     {{"T.json", R"({"children": [{"components": ["TplMarker", {"type": "Nope"}]}]})"}},
     {"T.json at /children/0/components/1/type: unknown component type \"Nope\""}},
    {"UnknownField",
     {{"T.json", R"({"components": [{"type": "TplProbe", "speeed": 2}]})"}},
     {"T.json at /components/0/speeed: unknown field \"speeed\" of TplProbe"}},
    {"WrongValueType",
     {{"T.json", R"({"components": [{"type": "TplProbe", "count": "three"}]})"}},
     {"T.json at /components/0/count: field \"count\": expected an integer"}},
    {"IntegerOutOfRange",
     {{"T.json", R"({"components": [{"type": "TplProbe", "count": 1e30}]})"}},
     {"/components/0/count", "range"}},
    {"WrongPropertyType",
     {{"T.json", R"({"active": "yes"})"}},
     {"T.json at /active: expected true or false"}},
    {"UnknownTag", {{"T.json", R"({"tag": "Plyer"})"}}, {"T.json at /tag: unknown tag \"Plyer\""}},
    {"UnknownLayer", {{"T.json", R"({"layer": "Ghost"})"}}, {"T.json at /layer: unknown layer \"Ghost\""}},
    {"SlashInName", {{"T.json", R"({"name": "a/b"})"}}, {"T.json at /name"}},
    {"DanglingReference",
     {{"T.json",
       R"({"components": [{"type": "TplProbe", "target": "Panel/Missing"}], "children": [{"name": "Panel"}]})"}},
     {"T.json at /components/0/target: reference \"Panel/Missing\" does not resolve"}},
    {"DanglingReferenceInAList",
     {{"T.json", R"({"components": [{"type": "TplProbe", "list": ["", "Nope"]}]})"}},
     {"T.json at /components/0/list: reference \"Nope\" does not resolve"}},
    {"AssetPathLeavesTheRoot",
     {{"T.json", R"({"components": [{"type": "TplProbe", "spawn": "/etc/passwd"}]})"}},
     {"T.json at /components/0/spawn: field \"spawn\": resource path \"/etc/passwd\" refused: absolute"}},
    {"MissingPlacedTemplate",
     {{"T.json", R"({"children": [{"template": "Pieces/Nothing"}]})"}},
     {"T.json at /children/0/template: no template at \"Pieces/Nothing\""}},
    {"PlacedPathLeavesTheRoot",
     {{"T.json", R"({"children": [{"template": "../T"}]})"}},
     {"T.json at /children/0/template", "refused"}},
    {"FaultInsideAPlacedTemplate",
     {{"T.json", R"({"children": [{"name": "a"}, {"template": "Pieces/P"}]})"},
      {"Pieces/P.json", R"({"components": [{"type": "TplProbe", "speed": "fast"}]})"}},
     {"Pieces/P.json at /components/0/speed: field \"speed\": expected a number",
      "(placed by T.json at /children/1/template)"}},
    {"Cycle",
     {{"T.json", R"({"children": [{"template": "U"}]})"}, {"U.json", R"({"children": [{"template": "T"}]})"}},
     {"U.json at /children/0/template: cycle: T -> U -> T", "(placed by T.json at /children/0/template)"}},
    {"SelfPlacement", {{"T.json", R"({"template": "T"})"}}, {"T.json at /template: cycle: T -> T"}},
    {"SetWithoutTemplate", {{"T.json", R"({"set": {"TplProbe.count": 1}})"}}, {"T.json at /set"}},
    {"SetOnAMissingObject",
     {{"T.json", R"({"children": [{"template": "P", "set": {"Arm/Hand:TplMarker.value": 1}}]})"},
      {"P.json", R"({"components": ["TplMarker"]})"}},
     {"T.json at /children/0/set/Arm~1Hand:TplMarker.value: no object \"Arm/Hand\""}},
    {"SetOnAMissingComponent",
     {{"T.json", R"({"children": [{"template": "P", "set": {"TplProbe.count": 1}}]})"},
      {"P.json", R"({"components": ["TplMarker"]})"}},
     {"T.json at /children/0/set/TplProbe.count: no component TplProbe"}},
    {"SetWrongValue",
     {{"T.json", R"({"children": [{"template": "P", "set": {"TplMarker.value": [1]}}]})"},
      {"P.json", R"({"components": ["TplMarker"]})"}},
     {"T.json at /children/0/set/TplMarker.value: field \"value\": expected an integer"}},
    {"RenameBreaksAPathInsideThePiece",
     {{"T.json", R"({"children": [{"template": "P", "set": {"Eye:name": "Lens"}}]})"},
      {"P.json",
       R"({"components": [{"type": "TplProbe", "target": "Eye"}], "children": [{"name": "Eye"}]})"}},
     {"P.json at /components/0/target: reference \"Eye\" does not resolve"}},
    {"ObjectsTooDeep", {{"T.json", Nested("{}", 64)}}, {"T.json at /children/0", "too deep: objects nested"}},
    {"BracketsTooDeep",
     {{"T.json", R"({"components": [{"type": "TplProbe", "points": )" + std::string(300, '[') +
                     std::string(300, ']') + "}]}"}},
     {"T.json at line 1", "too deep: brackets"}},
};

INSTANTIATE_TEST_SUITE_P(Faults, BadTemplates, ::testing::ValuesIn(BAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Templates, PlacingNestsAtMostEightDeep) {
    for (int i = 1; i <= 9; ++i) {
        std::string next =
            i < 9 ? R"(, "children": [{"template": "L)" + std::to_string(i + 1) + R"("}])" : "";
        Write("L" + std::to_string(i) + ".json", R"({"name": "L)" + std::to_string(i) + "\"" + next + "}");
    }
    EXPECT_EQ(Load("L1"), nullptr);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_NE(LastWarning().find("L8.json at /children/0/template: too deep"), std::string::npos)
        << LastWarning();
    // A failure that came from how deep it sat does not spoil the inner templates.
    EXPECT_NE(Load("L2"), nullptr);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(Templates, AReferenceOfTheWrongComponentTypeLeavesNothingInTheScene) {
    Write("T.json", R"({"name": "T", "components": [{"type": "TplProbe", "marker": "Kid#TplProbe"}],
        "children": [{"name": "Kid", "components": ["TplProbe"]}]})");
    const ObjectTemplate* t = Load("T");
    ASSERT_NE(t, nullptr);  // the path is there; only the copy finds no TplMarker at it
    size_t before = scene().ObjectCount();
    GameObject* parent = GameObject::Create("P");
    EXPECT_EQ(Instantiate(*t, &parent->transform()), nullptr);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_NE(LastWarning().find("T.json at /components/0/marker: reference \"Kid\""), std::string::npos)
        << LastWarning();
    EXPECT_EQ(scene().Find("P/T"), nullptr);
    EXPECT_TRUE(awakeOrder.empty());
    Tick();
    EXPECT_EQ(scene().ObjectCount(), before + 1);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Templates, ARequestIsDoneOnlyAtItsFirstPollAndTracesTheLoad) {
    Write("T.json", R"({"name": "T"})");
    std::vector<nlohmann::ordered_json> events;
    Trace::Sink sink = [&](std::string_view kind, const nlohmann::ordered_json& f) {
        if (kind == "load") events.push_back(f);
    };
    Trace::SetSink(&sink);
    AssetRequest<ObjectTemplate> found("T"), missing("Nothing/Here");
    EXPECT_FALSE(found.done());
    EXPECT_TRUE(events.empty());
    found.Poll();
    missing.Poll();
    found.Poll();  // a second poll changes nothing
    Trace::SetSink(nullptr);
    EXPECT_TRUE(found.done());
    EXPECT_NE(found.asset(), nullptr);
    EXPECT_EQ(missing.asset(), nullptr);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dump(), R"({"path":"T","found":true})");
    EXPECT_EQ(events[1].dump(), R"({"path":"Nothing/Here","found":false})");
}

class ProjectLayers : public enginetest::EngineTest {};

TEST_F(ProjectLayers, ComeFromTheProjectSettingsFile) {
    auto previous = AssetStore::Root();
    AssetStore::SetRoot(TIPTOE_SOURCE_DIR "/assets");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Player");
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy"}), (1 << 8) | (1 << 10));
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
    EXPECT_EQ(LayerMask::GetMask({"Nothing", "Player"}), 1 << 8);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Nothing"), 1);
    EXPECT_TRUE(ProjectSettings::HasTag("Finish"));
    EXPECT_FALSE(ProjectSettings::HasTag("Finnish"));
    AssetStore::SetRoot(previous);
}

}  // namespace
