#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/object/GameObject.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, YawAndPitchConventions) {
    ExpectVec(math::Euler(0, 0, 0) * math::FORWARD, {0, 0, 1});
    ExpectVec(math::Euler(0, 90, 0) * math::FORWARD, {1, 0, 0});
    ExpectVec(math::Euler(0, -90, 0) * math::FORWARD, {-1, 0, 0});
    // (65, 0, 0) looks down at 65 degrees towards +z.
    Vec3 f = math::Euler(65, 0, 0) * math::FORWARD;
    EXPECT_NEAR(f.y, -std::sin(65 * math::DEG2RAD), 1e-4f);
    EXPECT_NEAR(f.z, std::cos(65 * math::DEG2RAD), 1e-4f);
    // Right of the identity is +x, up is +y: left-handed.
    ExpectVec(glm::cross(math::UP, math::FORWARD), math::RIGHT);
}

TEST(Math, EulerOrderIsZThenXThenY) {
    Vec3 e{30, 40, 50};
    Quat q = math::Euler(e);
    Quat manual =
        math::AngleAxis(40, math::UP) * math::AngleAxis(30, math::RIGHT) * math::AngleAxis(50, math::FORWARD);
    EXPECT_NEAR(math::Angle(q, manual), 0, 1e-3f);
    ExpectVec(math::ToEuler(q), e, 1e-2f);
}

TEST(Math, EulerRoundTripTable) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {65, 0, 0}, {10, 200, 30}, {350, 45, 5}};
    for (const Vec3& e : cases) {
        Vec3 back = math::ToEuler(math::Euler(e));
        EXPECT_NEAR(math::Angle(math::Euler(back), math::Euler(e)), 0, 1e-2f)
            << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationAndShortestSlerp) {
    Quat q = math::LookRotation({1, 0, 0});
    EXPECT_NEAR(math::ToEuler(q).y, 90, 1e-3f);
    // From yaw 350 to yaw 10 goes through 0, not 180.
    Quat mid = math::Slerp(math::Euler(0, 350, 0), math::Euler(0, 10, 0), 0.5f);
    EXPECT_NEAR(math::Angle(mid, math::Euler(0, 0, 0)), 0, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(math::DeltaAngle(10, 350), -20, 1e-4f);
}

class TransformTest : public enginetest::EngineTest {};

TEST_F(TransformTest, LookAtPointToTheRightGivesYaw90) {
    GameObject* g = GameObject::Create("g");
    g->transform().SetPosition({1, 0, 1});
    g->transform().LookAt({5, 0, 1});
    EXPECT_NEAR(g->transform().eulerAngles().y, 90, 1e-3f);
    ExpectVec(g->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, ParentingComposesAndKeepsWorldPose) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 2});
    ExpectVec(c->transform().position(), {12, 0, 0});
    ExpectVec(c->transform().forward(), {1, 0, 0});
    c->transform().SetParent(nullptr, true);
    ExpectVec(c->transform().position(), {12, 0, 0});
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3f);
    // Moving the parent after a cached read still moves the child.
    c->transform().SetParent(&p->transform(), true);
    (void)c->transform().position();
    p->transform().SetPosition({0, 0, 0});
    ExpectVec(c->transform().position(), {2, 0, 0});
    EXPECT_EQ(scene().Find("p/c"), c);
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", &p->transform());
    GameObject* b = GameObject::Create("b", &p->transform());
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    a->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &a->transform());
}

}  // namespace
