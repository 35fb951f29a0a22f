#include "game/solver/StageMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/WindFan.h"
#include "game/stage/WallRect.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Height of the sphere that stands for the player's body, and the room kept
// from walls beyond its radius (a wall brushed is a wall that slows the walk).
constexpr float BODY_HEIGHT = 0.6f;
constexpr float BODY_ROOM = 0.04f;

Vec2 Flat(const Vec3& v) {
    return {v.x, v.z};
}

Vec3 ColliderCentre(const engine::Collider& c) {
    return c.transform().TransformPoint(c.center);
}

}  // namespace

std::string PlaceText(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

bool StageMap::NearestFree(Vec2 p, int& ix, int& iz) const {
    int cx = CellX(p.x), cz = CellZ(p.y);
    float best = 1.5f * 1.5f;
    bool found = false;
    for (int dz = -8; dz <= 8; ++dz)
        for (int dx = -8; dx <= 8; ++dx) {
            int x = cx + dx, z = cz + dz;
            if (!Free(x, z)) continue;
            Vec2 c = Centre(x, z);
            float d = glm::dot(c - p, c - p);
            if (d < best) {
                best = d;
                ix = x;
                iz = z;
                found = true;
            }
        }
    return found;
}

bool ReadStage(StageMap& map, const std::vector<std::string>& used) {
    auto isUsed = [&](const std::string& name) {
        return std::find(used.begin(), used.end(), name) != used.end();
    };
    PlayerController* player = PlayerController::OfStage();
    engine::Scene* scene = engine::Scene::Current();
    if (!player || !scene) return false;
    map = StageMap{};
    map.player = Flat(player->transform().position());
    map.speed = player->speed;
    map.keys = player->keys();
    map.totalKeys = player->totalNumberOfKeys;
    if (auto* body = player->GetComponent<engine::CapsuleCollider>()) map.playerRadius = body->radius;

    // The floor plan's extent: every wall rectangle of the stage.
    std::vector<WallRect*> walls;
    scene->FindObjectsOfType(walls);
    float minX = map.player.x - 1, maxX = map.player.x + 1, minZ = map.player.y - 1, maxZ = map.player.y + 1;
    for (WallRect* w : walls) {
        minX = std::min({minX, w->rect.x, w->rect.z});
        maxX = std::max({maxX, w->rect.x, w->rect.z});
        minZ = std::min({minZ, w->rect.y, w->rect.w});
        maxZ = std::max({maxZ, w->rect.y, w->rect.w});
    }
    map.x0 = minX;
    map.z0 = minZ;
    map.nx = static_cast<int>(std::ceil((maxX - minX) / StageMap::CELL));
    map.nz = static_cast<int>(std::ceil((maxZ - minZ) / StageMap::CELL));
    map.blocked.assign(static_cast<size_t>(map.nx * map.nz), 0);
    map.windy.assign(map.blocked.size(), 0);

    const int solid = engine::Physics::ALL_LAYERS & ~engine::Physics::LayerMask(player->gameObject().layer);
    std::vector<engine::Collider*> hits;
    for (int iz = 0; iz < map.nz; ++iz)
        for (int ix = 0; ix < map.nx; ++ix) {
            Vec2 c = map.Centre(ix, iz);
            engine::Physics::OverlapSphere({c.x, BODY_HEIGHT, c.y}, map.playerRadius + BODY_ROOM, solid,
                                           hits);
            // Everything solid blocks, guards too (a standing guard is a pillar; a
            // walking one is where it is now, and the real game judges the rest).
            bool blocked = false;
            for (engine::Collider* h : hits)
                if (!h->isTrigger) blocked = true;
            map.blocked[static_cast<size_t>(map.Index(ix, iz))] = blocked ? 1 : 0;
        }

    // Wind zones: their trigger boxes, marked cell by cell.
    std::vector<WindFan*> fans;
    scene->FindObjectsOfType(fans);
    for (WindFan* fan : fans) {
        auto* box = fan->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        Vec3 scale = fan->transform().lossyScale();
        Vec3 half = box->size * scale * 0.5f + Vec3(map.playerRadius);
        Vec3 centre = ColliderCentre(*box);
        for (int iz = 0; iz < map.nz; ++iz)
            for (int ix = 0; ix < map.nx; ++ix) {
                Vec3 local = fan->transform().InverseTransformPoint(
                    {map.Centre(ix, iz).x, centre.y, map.Centre(ix, iz).y});
                Vec3 localCentre = box->center;
                Vec3 d = glm::abs((local - localCentre) * scale);
                if (d.x <= half.x && d.z <= half.z) map.windy[static_cast<size_t>(map.Index(ix, iz))] = 1;
            }
    }

    std::vector<FieldOfView*> cones;
    scene->FindObjectsOfType(cones, true);
    for (FieldOfView* cone : cones) {
        map.cones.emplace_back(cone);
        engine::Transform* guard = cone->transform().parent();
        map.coneNames.push_back(guard ? guard->gameObject().name : cone->gameObject().name);
    }

    // Crates: pushed bodies on the Obstacle layer that are not kinematic.
    std::vector<engine::Rigidbody*> bodies;
    scene->FindObjectsOfType(bodies);
    for (engine::Rigidbody* body : bodies)
        if (!body->isKinematic && &body->gameObject() != &player->gameObject() &&
            body->gameObject().CompareTag("Obstacle"))
            map.crates.emplace_back(&body->gameObject());

    // The goals left now.
    const bool exitOpen = map.keys >= map.totalKeys;
    std::vector<EscapeButton*> buttons;
    scene->FindObjectsOfType(buttons);
    for (EscapeButton* b : buttons) {
        int index = static_cast<int>(map.buttons.size());
        map.buttons.emplace_back(b);
        Vec2 at = Flat(b->transform().position());
        if (b->isTrapButton) {
            std::string name = "trap button at " + PlaceText(at);
            if (!isUsed(name) && !exitOpen)
                map.goals.push_back({StageGoal::Kind::TRAP_BUTTON, at, at, name, index});
            continue;
        }
        if (b->isPressed || exitOpen) continue;
        map.goals.push_back({StageGoal::Kind::KEY_BUTTON, at, at, "key button at " + PlaceText(at), index});
        for (size_t c = 0; c < map.crates.size(); ++c) {
            Vec2 crate = Flat(map.crates[c]->transform().position());
            Vec2 away = crate - at;
            float length = glm::length(away);
            if (length < 0.3f || length > 6.f) continue;
            Vec2 behind = crate + away / length * (0.45f + map.playerRadius + 0.12f);
            map.goals.push_back({StageGoal::Kind::CRATE_PUSH, at, behind,
                                 "crate at " + PlaceText(crate) + " onto the key button at " + PlaceText(at),
                                 index, static_cast<int>(c)});
        }
    }
    if (!exitOpen) {
        std::vector<engine::SphereCollider*> spheres;
        scene->FindObjectsOfType(spheres);
        for (engine::SphereCollider* s : spheres)
            if (s->isTrigger && s->gameObject().CompareTag("Key")) {
                Vec2 at = Flat(ColliderCentre(*s));
                std::string name = "key at " + PlaceText(at);
                if (!isUsed(name)) map.goals.push_back({StageGoal::Kind::KEY, at, at, name});
            }
    } else if (LevelController* stage = GameManager::Instance()->LevelController()) {
        FinishDoor* door = stage->finishDoor.get();
        if (door && door->doorFinish && door->finishDestination) {
            Vec2 finish = Flat(door->doorFinish->transform().position());
            Vec2 beyond = Flat(door->finishDestination->transform().position());
            // Walk in from a little before the door, on the line through it.
            Vec2 inward = finish - beyond;
            float length = glm::length(inward);
            Vec2 before = length > 1e-3f ? finish + inward / length * 1.0f : finish;
            map.goals.push_back({StageGoal::Kind::EXIT, beyond, before, "the exit at " + PlaceText(finish)});
        }
    }
    return true;
}
