#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/assets/ComponentRegistry.h"

namespace physicstest {
namespace {

struct NoRefs : LoadContext {
    std::string fault;
    void Fail(const std::string& m) override { fault = m; }
    void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {}
};

class Fields : public PhysicsTest {};

TEST_F(Fields, TemplatesSetEveryPhysicsFieldByName) {
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"BoxCollider", {"center", "isTrigger", "friction", "size"}},
        {"SphereCollider", {"center", "isTrigger", "friction", "radius"}},
        {"CapsuleCollider", {"center", "isTrigger", "friction", "radius", "height"}},
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "interpolate", "freezeRotationX",
          "freezeRotationY", "freezeRotationZ"}},
    };
    for (auto& [name, fields] : types) {
        const ComponentType* t = ComponentRegistry::Find(name);
        ASSERT_NE(t, nullptr) << name;
        for (const char* f : fields) EXPECT_NE(t->FindField(f), nullptr) << name << "." << f;
    }
    // As the loader does it: fields set before the component is enabled.
    scene().BeginBuild();
    GameObject* go = GameObject::Create("Zone");
    const ComponentType* box = ComponentRegistry::Find("BoxCollider");
    Component* c = box->add(*go);
    NoRefs ctx;
    ASSERT_TRUE(box->FindField("size")->set(c, nlohmann::json::parse("[4, 1, 4]"), ctx));
    ASSERT_TRUE(box->FindField("isTrigger")->set(c, nlohmann::json::parse("true"), ctx));
    scene().EndBuild(go);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({1.9f, 0, 0}, 0.1f, Physics::ALL_LAYERS, found, true), 1);
    EXPECT_EQ(Physics::OverlapSphere({1.9f, 0, 0}, 0.1f, Physics::ALL_LAYERS, found), 0);
}

}  // namespace
}  // namespace physicstest
