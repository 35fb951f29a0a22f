/*
 * Checks how a wall piece takes its place and size from a ground rectangle and two heights, and
 * what it does when these enclose nothing. Each piece gets its values between BeginBuild and
 * EndBuild, and is inspected straight after EndBuild with no frame run, so the placement has to be
 * done by then.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/core/CoreFixture.h"
#include "game/stage/WallRect.h"

using namespace engine;

namespace {

class WallRectTest : public coretest::CoreTest {};

TEST_F(WallRectTest, FillsItsRectangleFromBottomToTopInItsParentsSpace) {
    struct Case {
        Vec4 rect;
        float bottom, top;
        Vec3 centre, size;
    };
    // In the first case x runs from -4.5 to -1: centre -5.5 / 2 = -2.75, size 3.5. The rectangle's
    // second and fourth numbers are z, 6 to 6.5, giving 6.25 and 0.5; the heights 0 to 1.2 give
    // 0.6 and 1.2.
    const Case cases[] = {
        {{-4.5f, 6, -1, 6.5f}, 0, 1.2f, {-2.75f, 0.6f, 6.25f}, {3.5f, 1.2f, 0.5f}},
        {{-1, 6.5f, -4.5f, 6},
         0,
         1.2f,
         {-2.75f, 0.6f, 6.25f},
         {3.5f, 1.2f, 0.5f}},                                                   // corners either way round
        {{-4.5f, -6.5f, 4.5f, 6.5f}, -0.5f, 0, {0, -0.25f, 0}, {9, 0.5f, 13}},  // a floor slab
    };
    GameObject* stage = GameObject::Create("Stage");
    // Moved and turned, so a placement worked out in world space would miss the expected local
    // numbers.
    stage->transform().SetPosition({10, 0, 0});
    stage->transform().SetEulerAngles({0, 90, 0});
    for (const Case& c : cases) {
        scene().BeginBuild();
        GameObject* wall = GameObject::Create("Wall", &stage->transform());
        wall->transform().SetLocalPosition({100, 100, 100});  // whatever the piece said
        auto* w = wall->AddComponent<WallRect>();
        w->rect = c.rect;
        w->bottom = c.bottom;
        w->top = c.top;
        scene().EndBuild(wall);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(wall->transform().localPosition()[i], c.centre[i], 1e-5f);
            EXPECT_NEAR(wall->transform().localScale()[i], c.size[i], 1e-5f);
        }
    }
}

TEST_F(WallRectTest, AnEmptyBoxKeepsItsPlacementAndSaysWhere) {
    GameObject* stage = GameObject::Create("Stage");
    // The first has no width (x from 1 to 1), the second no depth (z from 3 to 3).
    const Vec4 rects[] = {{1, 0, 1, 2}, {0, 3, 2, 3}};
    for (const Vec4& r : rects) {
        log.Clear();
        scene().BeginBuild();
        GameObject* wall = GameObject::Create("Wall", &stage->transform());
        // A scale other than the default, to show that the piece's own is kept and not reset.
        wall->transform().SetLocalScale({2, 2, 2});
        wall->AddComponent<WallRect>()->rect = r;
        scene().EndBuild(wall);
        EXPECT_EQ(wall->transform().localScale(), Vec3(2, 2, 2));
        EXPECT_EQ(log.Count(LogLevel::WARNING, "Stage/Wall"), 1);
    }
    log.Clear();
    scene().BeginBuild();
    GameObject* upsideDown = GameObject::Create("Ledge", &stage->transform());
    auto* w = upsideDown->AddComponent<WallRect>();
    // Corners may come either way round, but heights may not: a bottom above the top counts as
    // empty.
    w->bottom = 1;
    w->top = 0;
    scene().EndBuild(upsideDown);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "empty box"), 1);
    EXPECT_EQ(upsideDown->transform().localScale(), Vec3(1, 1, 1));
}

}  // namespace
