#include "game/app/FramingProbe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"
#include "game/stage/WallRect.h"

using namespace engine;

namespace {

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void Keep(FramingProbe::Worst& w, float margin, const std::string& what) {
    if (margin >= w.margin) return;
    w.margin = margin;
    w.time = Time::time();
    w.what = what;
}

// The drawn HUD rectangles in window pixels: every visible graphic of the
// gameplay screen except the joystick's full-screen area.
void HudRects(const GameObject& screen, std::vector<UIRect>& out) {
    std::vector<Graphic*> graphics;
    screen.GetComponentsInChildren<Graphic>(graphics);
    for (const Graphic* g : graphics) {
        if (!g->isActiveAndEnabled() || g->alpha() <= 0) continue;
        bool joystick = false;
        for (const Transform* t = &g->transform(); t && t != &screen.transform(); t = t->parent())
            joystick = joystick || t->gameObject().name == "Joystick";
        if (joystick) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;
        Vec3 c[4];
        rt->GetWorldCorners(c);
        Vec2 a = UI::CanvasToWindow({c[0].x, c[0].y}), b = UI::CanvasToWindow({c[2].x, c[2].y});
        out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
}

}  // namespace

void FramingProbe::FixedUpdate() {
    GameManager* gm = GameManager::Instance();
    const Camera* cam = Camera::main();
    const Transform* hero = gm ? gm->Player() : nullptr;
    ::LevelController* stage = gm ? gm->LevelController() : nullptr;
    if (!gm || !gm->IsGameplay() || !cam || !hero || !stage) return;
    const Vec2 screen = UI::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    ++steps;
    // Share of the screen by which a world point is inside its edges (negative: outside).
    auto inside = [&](const Vec3& world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        if (s.z <= 0) return -1.f;
        return std::min({s.x / screen.x, 1 - s.x / screen.x, s.y / screen.y, 1 - s.y / screen.y});
    };

    const Vec3 feet = hero->position();
    const Vec3 p = cam->WorldToScreenPoint(feet);
    const float half = MIDDLE_SHARE * 0.5f;
    Keep(player, std::min(half - std::abs(p.x / screen.x - 0.5f), half - std::abs(p.y / screen.y - 0.5f)),
         "player");

    std::vector<EnemyMovement*> enemies;
    stage->gameObject().GetComponentsInChildren<EnemyMovement>(enemies);
    for (const EnemyMovement* e : enemies) {
        const Vec3 at = e->transform().position();
        if (Flat(at, feet) > NEAR_DISTANCE) continue;
        const std::string& name = e->gameObject().name;
        Keep(guards, inside(at), name);
        const FieldOfView* fov = e->gameObject().GetComponentInChildren<FieldOfView>();
        if (!fov || !fov->mesh()) continue;
        const Mat4& m = fov->transform().localToWorldMatrix();
        const Vec3 eye = fov->transform().position();
        for (const Vec3& v : fov->mesh()->vertices()) {
            Vec3 w = Vec3(m * Vec4(v, 1));
            float d = glm::length(w - eye), reach = fov->viewRadius * 0.5f;
            if (d > reach) w = eye + (w - eye) * (reach / d);
            Keep(guards, inside(w), name + " cone");
        }
    }

    GameObject* hudScreen = nullptr;
    if (Canvas* canvas = UI::mainCanvas())
        for (Transform* c : canvas->transform().children())
            if (c->gameObject().name == "Gameplay") hudScreen = &c->gameObject();
    std::vector<UIRect> rects;
    if (hudScreen && hudScreen->activeInHierarchy()) HudRects(*hudScreen, rects);
    if (rects.empty()) return;
    std::vector<WallRect*> floors;
    stage->gameObject().GetComponentsInChildren<WallRect>(floors);
    for (const WallRect* f : floors) {
        if (!f->gameObject().CompareTag("Ground")) continue;
        const Vec3 c = f->transform().position(), size = f->transform().lossyScale();
        for (float x = c.x - size.x * 0.5f; x <= c.x + size.x * 0.5f + 1e-3f; x += FLOOR_STEP)
            for (float z = c.z - size.z * 0.5f; z <= c.z + size.z * 0.5f + 1e-3f; z += FLOOR_STEP) {
                const Vec3 w{x, 0, z};
                if (Flat(w, feet) > NEAR_DISTANCE) continue;
                const Vec3 s = cam->WorldToScreenPoint(w);
                if (s.z <= 0) continue;
                for (const UIRect& r : rects) {
                    // Signed distance outside the rectangle, as a share of the screen's height.
                    float dx = std::max(r.x - s.x, s.x - r.x - r.width);
                    float dy = std::max(r.y - s.y, s.y - r.y - r.height);
                    Keep(hud, std::max(dx, dy) / screen.y, "floor");
                }
            }
    }
}

std::string FramingProbe::Report() const {
    auto one = [](const Worst& w) {
        return nlohmann::json{{"margin", w.margin}, {"t", w.time}, {"what", w.what}};
    };
    nlohmann::json j{{"steps", steps}, {"player", one(player)}, {"guards", one(guards)}, {"hud", one(hud)}};
    return j.dump();
}

bool FramingProbe::Write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << Report() << "\n";
    return static_cast<bool>(out);
}
