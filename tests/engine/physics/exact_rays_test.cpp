// Rays against boxes where a float test goes wrong most easily (grazing edges and
// corners, starting a centimetre from a face, ending just short of one), checked
// against the double-precision test; and ray scopes, which must never change an
// answer.
#include <gtest/gtest.h>

#include <optional>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ExactRay.h"

namespace physicstest {
namespace {

constexpr int WALLS = 9, OTHER = 10;

class ExactRays : public PhysicsTest {
protected:
    std::vector<GameObject*> boxes;

    GameObject* Wall(const std::string& name, Vec3 pos, Vec3 size, float yaw = 0, int layer = WALLS) {
        GameObject* go = Box(name, pos, size, false, layer);
        go->transform().SetRotation(math::Euler(0, yaw, 0));
        boxes.push_back(go);
        return go;
    }
    std::optional<double> Exact(Vec3 o, Vec3 d, float maxDistance) const {
        std::optional<double> best;
        for (GameObject* go : boxes) {
            if (go->layer != WALLS) continue;
            auto t = shapes::ExactRayBox(*go->GetComponent<Collider>()->worldShape(), o, d, maxDistance);
            if (t && (!best || *t < *best)) best = t;
        }
        return best;
    }
};

struct HardRay {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    bool hits;
};

TEST_F(ExactRays, HardRaysGiveTheExactAnswerWithAndWithoutAScope) {
    Wall("Square", {0, 1, 0}, {2, 2, 2});            // x, z in [-1, 1]
    Wall("Turned", {5, 1, 0}, {2, 2, 2}, 30);        // turned 30 degrees about y
    Wall("Thin", {0, 1, 5}, {4, 2, 0.02f}, 0);       // a 2 cm plank
    Wall("Hidden", {0, 1, 8}, {1, 1, 1}, 0, OTHER);  // on a layer not asked for
    Step();
    const float c = std::cos(30 * math::DEG2RAD), s = std::sin(30 * math::DEG2RAD);
    // Turned's farthest corner along z, where its local -x and +z faces meet.
    const Vec3 corner = Vec3(5, 1, 0) + Vec3(s - c, 0, s + c);
    const HardRay rays[] = {
        {"1 cm from a face", {-1.01f, 1, 0}, {1, 0, 0}, 5, true},
        {"1 cm from a face, slanted", {-1.01f, 1, 0.5f}, {1, 0, 0.3f}, 5, true},
        {"1 cm from a face, away", {-1.01f, 1, 0}, {-1, 0, 0}, 5, false},
        {"grazing an edge 1 mm inside", {-3, 1, 0.999f}, {1, 0, 0}, 5, true},
        {"grazing an edge 1 mm outside", {-3, 1, 1.001f}, {1, 0, 0}, 5, false},
        {"along the top face 1 mm above", {-3, 2.001f, 0}, {1, 0, 0}, 5, false},
        {"along the top face 1 mm below", {-3, 1.999f, 0}, {1, 0, 0}, 5, true},
        {"across a corner 0.1 mm in", {-1.5f, 1, 0.4999f}, {1, 0, 1}, 5, true},
        {"across a corner 0.1 mm out", {-1.5f, 1, 0.5001f}, {1, 0, 1}, 5, false},
        {"at a turned corner, 0.1 mm in", corner + Vec3(-3, 0, -0.0001f), {1, 0, 0}, 5, true},
        {"at a turned corner, 0.1 mm out", corner + Vec3(-3, 0, 0.0001f), {1, 0, 0}, 5, false},
        {"ending 1 mm short of a face", {-3, 1, 0}, {1, 0, 0}, 1.999f, false},
        {"ending 1 mm past a face", {-3, 1, 0}, {1, 0, 0}, 2.001f, true},
        {"through the thin plank", {0.5f, 1, 3}, {0, 0, 1}, 5, true},
        {"along the thin plank's side", {2.0001f, 1, 3}, {0, 0, 1}, 5, false},
        {"past the thin plank to another layer", {0, 1, 6}, {0, 0, 1}, 5, false},
        {"from inside a box", {0, 1, 0}, {1, 0, 0}, 3, false},
    };
    for (bool scoped : {false, true}) {
        if (scoped) world->BeginRayScope({-4, 0, -3}, {8, 3, 12}, Physics::LayerMask(WALLS));
        for (const HardRay& r : rays) {
            SCOPED_TRACE(std::string(r.what) + (scoped ? " (scoped)" : ""));
            RaycastHit hit;
            bool got = world->Raycast(r.origin, r.dir, r.maxDistance, Physics::LayerMask(WALLS), hit);
            std::optional<double> exact = Exact(r.origin, r.dir, r.maxDistance);
            EXPECT_EQ(exact.has_value(), r.hits);  // the table itself is right
            ASSERT_EQ(got, exact.has_value());
            if (got) {
                EXPECT_NEAR(hit.distance, *exact, 1e-5);
            }
        }
        world->EndRayScope();
    }
}

TEST_F(ExactRays, AScopeNeverChangesAnAnswer) {
    Wall("Inside", {3, 1, 0}, {1, 2, 1});
    GameObject* outside = Wall("Outside", {12, 1, -1}, {1, 2, 1});
    Wall("Other", {2, 1, 2}, {1, 2, 1}, 0, OTHER);
    GameObject* guard = Player("Guard", {1.5f, 0, -2}, true);
    guard->layer = OTHER;
    Step();
    RaycastHit hit;
    auto first = [&](Vec3 o, Vec3 d, float len, int mask) -> std::string {
        return world->Raycast(o, d, len, mask, hit) ? hit.collider->gameObject().name : "nothing";
    };
    world->BeginRayScope({-1, 0, -3}, {6, 3, 3}, Physics::LayerMask(WALLS));
    EXPECT_EQ(first({0, 1, 0}, {1, 0, 0}, 5, Physics::LayerMask(WALLS)), "Inside");
    // A ray leaving the scope's box, or asking for other layers, takes the usual way.
    EXPECT_EQ(first({0, 1, -1}, {1, 0, 0}, 20, Physics::LayerMask(WALLS)), "Outside");
    EXPECT_EQ(first({0, 1, 2}, {1, 0, 0}, 5, Physics::LayerMask(OTHER)), "Other");
    EXPECT_EQ(first({0, 1, -2}, {1, 0, 0}, 5, Physics::ALL_LAYERS), "Guard");
    // A static collider that joins or moves after the scope began is seen.
    Wall("Late", {1, 1, 1}, {0.5f, 2, 0.5f});
    EXPECT_EQ(first({0, 1, 1}, {1, 0, 0}, 5, Physics::LayerMask(WALLS)), "Late");
    world->BeginRayScope({-1, 0, -3}, {6, 3, 3}, Physics::LayerMask(WALLS));
    outside->transform().SetPosition({4, 1, -1});
    Step();
    EXPECT_EQ(first({0, 1, -1}, {1, 0, 0}, 5, Physics::LayerMask(WALLS)), "Outside");
    // A body moved onto a layer asked for is found from the next step.
    world->BeginRayScope({-1, 0, -3}, {6, 3, 3}, Physics::LayerMask(WALLS));
    guard->layer = WALLS;
    Step();
    EXPECT_EQ(first({0, 1, -2}, {1, 0, 0}, 5, Physics::LayerMask(WALLS)), "Guard");
    world->EndRayScope();
}

}  // namespace
}  // namespace physicstest
