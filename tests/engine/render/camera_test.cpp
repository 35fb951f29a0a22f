// Camera maths: the main camera, left-handed projection, screen points and rays.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class Cameras : public enginetest::EngineTest {
protected:
    void SetUp() override { Screen::SetDrawableSize(540, 960, 540, 960, 96.f); }
    Camera* Make(const char* name, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

TEST_F(Cameras, MainIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make("A");
    Camera* b = Make("B", "MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Cameras, ProjectsLeftHandedWithTheVerticalFieldOfView) {
    Camera* c = Make("Cam", "MainCamera");
    c->fieldOfView = 90.f;
    EXPECT_NEAR(c->aspect(), 0.5625f, 1e-6f);
    // Straight ahead (+z) lands in the middle; up is up, right is right.
    Vec3 mid = c->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(mid.x, 270.f, 1e-3f);
    EXPECT_NEAR(mid.y, 480.f, 1e-3f);
    EXPECT_NEAR(mid.z, 10.f, 1e-4f);
    // With 90 degrees vertical, a point as high as it is far sits on the top edge.
    EXPECT_NEAR(c->WorldToScreenPoint({0, 10, 10}).y, 0.f, 1e-2f);
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 10}).x, 270.f);
    EXPECT_LT(c->WorldToScreenPoint({0, 0, -10}).z, 0.f) << "behind the camera";

    c->transform().SetPositionAndRotation({1, 2, 3}, math::Euler(30, 60, 0));
    Vec3 p{4, -1, 9};
    Vec3 s = c->WorldToScreenPoint(p);
    Ray r = c->ScreenPointToRay({s.x, s.y});
    Vec3 toP = glm::normalize(p - r.origin);
    EXPECT_NEAR(glm::dot(toP, r.direction), 1.f, 1e-4f);
}

}  // namespace
