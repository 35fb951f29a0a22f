// The island's ground cut under the yard's floor: where the cut goes, what keeps
// the ground whole, and the shape it still hides things as.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "game/core/CoreFixture.h"
#include "game/stage/IslandGround.h"
#include "game/stage/WallRect.h"

using namespace engine;

namespace {

// Stage() only assembles objects; the cut appears after a Tick(), so each test builds, ticks and
// then reads the MeshFilter and IslandGround on the object Stage() returned.
class IslandGroundTest : public coretest::CoreTest {
protected:
    // Compared by address in the tests: a filter is back to normal only when it points at this
    // very mesh, not at an equal copy.
    const Mesh* cylinder = Primitives::Get(PrimitiveType::CYLINDER);

    // A stage as the game builds one: the floor piece, then the season's scenery as
    // its child with the ground in it, placed as the scenery prefabs place it.
    GameObject* Stage(Vec4 rect, float bottom = -0.5f, float top = 0, bool floor = true) {
        GameObject* stage = GameObject::Create("Stage");
        if (floor) {
            // The rectangle, bottom and top are filled in between BeginBuild and EndBuild, because
            // WallRect places its piece from them by the time EndBuild returns.
            scene().BeginBuild();
            GameObject* f = GameObject::Create("Floor", &stage->transform());
            f->tag = "Ground";
            auto* w = f->AddComponent<WallRect>();
            w->rect = rect;
            w->bottom = bottom;
            w->top = top;
            scene().EndBuild(f);
        }
        GameObject* scenery = GameObject::Create("Environment0", &stage->transform());
        GameObject* ground = GameObject::Create("Ground", &scenery->transform());
        // Puts the ground's top at -1.03 + 1 = -0.03, just under a floor whose top is at 0, so the
        // two surfaces do not coincide.
        ground->transform().SetLocalPosition({0, -1.03f, 0});
        ground->transform().SetLocalScale({30, 1, 30});
        ground->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::CYLINDER);
        // Goes on last, when the filter already holds the cylinder that the cut is made from.
        ground->AddComponent<IslandGround>();
        return ground;
    }
    // The hole's corners, in world space.
    std::vector<Vec3> HoleCorners(const GameObject* ground) {
        const Mesh& m = *ground->GetComponent<MeshFilter>()->mesh;
        std::vector<Vec3> out;
        // Relies on the cut mesh keeping the cylinder's vertices first and appending the hole's
        // after them. An uncut ground therefore gives an empty list.
        for (int i = cylinder->vertexCount(); i < m.vertexCount(); ++i)
            out.push_back(ground->transform().TransformPoint(m.vertices()[static_cast<size_t>(i)]));
        return out;
    }
};

TEST_F(IslandGroundTest, CutsTheFloorsRectangleACentimetreInAndStillHidesAsTheCylinder) {
    for (float turn : {0.f, 35.f}) {  // the island turns on the menu: the cut is made in the ground's space
        SCOPED_TRACE(turn);
        GameObject* ground = Stage({-4.5f, -9.5f, 4.5f, 10.5f});
        // Ground, then scenery, then stage: two parents up from what Stage() returns.
        GameObject* stage = &ground->transform().parent()->parent()->gameObject();
        // Turned before the first Tick(), so the cut is made on an island that already stands at
        // this angle.
        stage->transform().SetEulerAngles({0, turn, 0});
        Tick();
        auto* filter = ground->GetComponent<MeshFilter>();
        const auto* cut = ground->GetComponent<IslandGround>();
        ASSERT_NE(cut->cutMesh(), nullptr);
        EXPECT_EQ(filter->mesh, cut->cutMesh());
        EXPECT_EQ(filter->occluder, cylinder);
        std::vector<Vec3> corners = HoleCorners(ground);
        ASSERT_EQ(corners.size(), 4u);
        for (const Vec3& c : corners) {
            // Back in the stage's space the turn drops out, and both passes can expect the same
            // numbers.
            Vec3 local = stage->transform().InverseTransformPoint(c);
            // The sides lie at -4.5 and 4.5, so one absolute value serves both: 4.5 - 0.01 = 4.49.
            // The ends differ and are told apart by sign: 10.5 - 0.01 = 10.49 and -9.5 + 0.01 =
            // -9.49.
            EXPECT_NEAR(std::abs(local.x), 4.49f, 1e-4f);
            EXPECT_NEAR(local.z, local.z > 0 ? 10.49f : -9.49f, 1e-4f);
            EXPECT_NEAR(local.y, -0.03f, 1e-4f) << "on the ground's top";
        }
        Destroy(stage);
        Tick();
    }
}

TEST_F(IslandGroundTest, StaysWholeWhereTheFloorCannotCoverTheCut) {
    struct Case {
        const char* name;
        Vec4 rect;
        float bottom, top;
        bool floor;
        // A stage with no floor is left whole silently; a floor that is there but cannot cover the
        // hole is worth one warning.
        int warnings;
    };
    // Against a ground top of -0.03, a bottom of 0.2 leaves a gap to see the hole through, and a
    // top of -0.1 is buried. An end at z 16 lies beyond the ground's edge, where there is nothing
    // to cut.
    const Case cases[] = {
        {"no floor", {-4.5f, -7.5f, 4.5f, 7.5f}, -0.5f, 0, false, 0},
        {"floor floating over the ground", {-4.5f, -7.5f, 4.5f, 7.5f}, 0.2f, 0.5f, true, 1},
        {"floor under the ground's top", {-4.5f, -7.5f, 4.5f, 7.5f}, -0.5f, -0.1f, true, 1},
        {"floor out past the rim", {-4.5f, -7.5f, 4.5f, 16}, -0.5f, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its own warnings, so those of the case before must not linger.
        log.Clear();
        GameObject* ground = Stage(c.rect, c.bottom, c.top, c.floor);
        Tick();
        EXPECT_EQ(ground->GetComponent<IslandGround>()->cutMesh(), nullptr);
        EXPECT_EQ(ground->GetComponent<MeshFilter>()->mesh, cylinder);
        EXPECT_EQ(ground->GetComponent<MeshFilter>()->occluder, nullptr);
        EXPECT_EQ(log.Count(LogLevel::WARNING, "drawn whole"), c.warnings);
        Destroy(&ground->transform().parent()->parent()->gameObject());
        Tick();
    }
}

TEST_F(IslandGroundTest, GoingAwayGivesTheFilterItsCylinderBack) {
    GameObject* ground = Stage({-4.5f, -7.5f, 4.5f, 7.5f});
    Tick();
    auto* filter = ground->GetComponent<MeshFilter>();
    // Without a cut to undo, the checks below would pass with nothing having been restored.
    ASSERT_NE(filter->mesh, cylinder);
    // Only the component goes; the object and its filter stay, so the pointer taken above is still
    // good after the tick.
    Destroy(ground->GetComponent<IslandGround>());
    Tick();
    EXPECT_EQ(filter->mesh, cylinder);
    EXPECT_EQ(filter->occluder, nullptr);
}

}  // namespace
