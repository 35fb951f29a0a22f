/*
 * Registers a sample component and checks that JSON values set through the registry reach its
 * members, while unsuitable ones are refused with a message. The tests look the type up by name,
 * attach an instance to a game object and call the setter of a named field. Each call takes a load
 * context, and the one here records the latest fault and the deferred references, so a test can
 * read the first and resolve the second itself.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/assets/ComponentRegistry.h"

using namespace engine;

namespace {

enum class Mode { LOOP, BACK_AND_FORTH };

struct Sample : Component {
    static constexpr const char* TYPE_NAME = "RegistrySample";
    int count = 3;
    float speed = 1;
    std::string label = "x";
    Vec3 offset{};
    Color tint;
    Mode mode = Mode::LOOP;
    std::vector<Vec3> points;
    Ref<GameObject> target;
};

}  // namespace

template <>
struct engine::EnumNames<Mode> {
    static constexpr const char* names[] = {"LOOP", "BACK_AND_FORTH"};
};

ENGINE_REGISTER_COMPONENT(Sample, r) {
    r.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("label", &Sample::label)
        .Field("offset", &Sample::offset)
        .Field("tint", &Sample::tint)
        .Field("mode", &Sample::mode)
        .Field("points", &Sample::points)
        .Field("target", &Sample::target);
}

namespace {

struct Ctx : LoadContext {
    std::string fault;
    std::vector<std::pair<std::string, std::function<bool(GameObject*)>>> refs;
    void Fail(const std::string& m) override { fault = m; }
    void DeferReference(const std::string& p, std::function<bool(GameObject*)> b) override {
        refs.emplace_back(p, std::move(b));
    }
};

class Registry : public enginetest::EngineTest {};

TEST_F(Registry, SetsFieldsByNameAndKeepsDefaults) {
    const ComponentType* t = ComponentRegistry::Find("RegistrySample");
    ASSERT_NE(t, nullptr);
    GameObject* go = GameObject::Create("g");
    auto* s = static_cast<Sample*>(t->add(*go));
    Ctx ctx;
    // The field pointer is dereferenced unchecked, so the name must be a registered one. The text
    // must be valid JSON, which is why string values carry their own quotes.
    auto set = [&](const char* f, const char* json) {
        return t->FindField(f)->set(s, nlohmann::json::parse(json), ctx);
    };
    EXPECT_TRUE(set("speed", "2.5"));
    EXPECT_TRUE(set("label", "\"hi\""));
    EXPECT_TRUE(set("offset", "[1,2,3]"));
    EXPECT_TRUE(set("tint", "\"#FF000080\""));
    EXPECT_TRUE(set("mode", "\"BACK_AND_FORTH\""));
    EXPECT_TRUE(set("points", "[[0,0,0],[1,0,1]]"));
    EXPECT_TRUE(set("target", "\"\""));
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->offset, Vec3(1, 2, 3));
    // The last two digits, 80, are 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(s->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(s->mode, Mode::BACK_AND_FORTH);
    EXPECT_EQ(s->points.size(), 2u);
    ASSERT_EQ(ctx.refs.size(), 1u);
    // Setting the target only queued a binder; running it with an object fills the field.
    EXPECT_TRUE(ctx.refs[0].second(go));
    EXPECT_EQ(s->target.get(), go);
}

TEST_F(Registry, WrongValueTypesFailWithAReason) {
    const ComponentType* t = ComponentRegistry::Find("RegistrySample");
    auto* s = static_cast<Sample*>(t->add(*GameObject::Create("g")));
    const std::pair<const char*, const char*> bad[] = {
        {"count", "1.5"},         {"speed", "\"fast\""}, {"offset", "[1,2]"}, {"tint", "\"red\""},
        {"mode", "\"SIDEWAYS\""}, {"points", "{}"},      {"target", "5"},     {"label", "null"},
    };
    for (auto [field, json] : bad) {
        // A fresh context per pair keeps an earlier field's message from satisfying the check.
        Ctx ctx;
        EXPECT_FALSE(t->FindField(field)->set(s, nlohmann::json::parse(json), ctx)) << field;
        EXPECT_FALSE(ctx.fault.empty()) << field;
    }
}

}  // namespace
