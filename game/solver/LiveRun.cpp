#include "game/solver/LiveRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/script/Script.h"
#include "engine/platform/script/ScriptHost.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/PlayerController.h"

using engine::Vec2;

namespace {

// A heading that moves less than this keeps the stick where it is.
constexpr float KEEP_DEGREES = 1.5f;
// A waypoint counts as reached this close (a frame's walk is 0.053 at 3.2 a second).
constexpr float REACHED = 0.06f;
// A waypoint the walk does not stop at may be left this far off (corners are cut).
constexpr float PASSED = 0.16f;
// A walk making no headway this many frames is stuck.
constexpr int STUCK_FRAMES = 90;

// The axes exactly as a script line reads them back.
Vec2 AsScriptReadsIt(Vec2 axes, std::string& text) {
    char line[64];
    std::snprintf(line, sizeof line, "stick %.3f %.3f", static_cast<double>(axes.x),
                  static_cast<double>(axes.y));
    text = line;
    engine::Script script;
    engine::ScriptError error;
    if (!engine::ParseScript(text, script, error) || script.commands.empty()) return Vec2(0);
    return script.commands[0].from;
}

}  // namespace

Vec2 PlayerSpot() {
    PlayerController* p = PlayerController::OfStage();
    if (!p) return Vec2(0);
    engine::Vec3 at = p->transform().position();
    return {at.x, at.z};
}

bool PlayEnded() {
    GameManager* gm = GameManager::Instance();
    return !gm || !gm->IsGameplay();
}

int SeeingCone() {
    std::vector<FieldOfView*> cones;
    if (engine::Scene* scene = engine::Scene::Current()) scene->FindObjectsOfType(cones, true);
    for (size_t i = 0; i < cones.size(); ++i)
        if (cones[i]->isOnPov) return static_cast<int>(i);
    return -1;
}

void LiveRun::SetAxes(Vec2 axes) {
    if (axes == axes_) return;
    axes_ = axes;
    session_.host.Stick(axes);
    steps.push_back({true, axes, 0});
}

void LiveRun::Stop() {
    SetAxes(Vec2(0));
}

void LiveRun::Head(Vec2 world) {
    float length = glm::length(world);
    if (length < 1e-6f) {
        Stop();
        return;
    }
    float yaw = 0;
    if (engine::Camera* cam = engine::Camera::main()) yaw = cam->transform().eulerAngles().y;
    float heading = std::atan2(world.x, world.y) * engine::math::RAD2DEG - yaw;
    if (axes_ != Vec2(0)) {
        float held = std::atan2(axes_.x, axes_.y) * engine::math::RAD2DEG;
        if (std::abs(engine::math::DeltaAngle(held, heading)) < KEEP_DEGREES) return;
    }
    float a = heading * engine::math::DEG2RAD;
    std::string text;
    SetAxes(AsScriptReadsIt({std::sin(a), std::cos(a)}, text));
}

long long& SearchWork() {
    static long long work = 0;
    return work;
}

bool LiveRun::Frame() {
    SearchWork() += WORK_PER_FRAME;
    if (!steps.empty() && !steps.back().stick)
        ++steps.back().frames;
    else
        steps.push_back({false, Vec2(0), 1});
    ++frame_;
    ++simulated_;
    return session_.frame();
}

std::string StepsText(const std::vector<ScriptStep>& list, double frameSeconds) {
    std::string out;
    char line[64];
    for (const ScriptStep& s : list) {
        if (s.stick) {
            if (s.axes == Vec2(0))
                out += "stick 0 0\n";
            else {
                std::snprintf(line, sizeof line, "stick %.3f %.3f\n", static_cast<double>(s.axes.x),
                              static_cast<double>(s.axes.y));
                out += line;
            }
            continue;
        }
        // Whole microseconds, rounded down: `wait` then lasts exactly this many frames.
        long long us = static_cast<long long>(std::floor(s.frames * frameSeconds * 1e6));
        std::snprintf(line, sizeof line, "wait %lld.%06lld\n", us / 1000000, us % 1000000);
        out += line;
    }
    return out;
}

namespace {

// Which goals a walk has done, frame by frame: a key button pressed, a trap
// button switched, a key picked up (the nearest key pick-up to the player), so a
// key walked over on the way to another counts as itself.
struct GoalWatch {
    int keys = 0;
    std::vector<bool> pressed;
    const StageGoal& goal;
    StageMap& map;
    std::vector<std::string>& achieved;

    GoalWatch(const StageGoal& g, StageMap& m, std::vector<std::string>& out)
        : goal(g), map(m), achieved(out) {
        if (PlayerController* p = PlayerController::OfStage()) keys = p->keys();
        for (auto& b : map.buttons) pressed.push_back(b && b->isPressed);
    }
    bool Has(const std::string& name) const {
        return std::find(achieved.begin(), achieved.end(), name) != achieved.end();
    }
    // After a frame: true once the walk's own goal is done.
    bool Update() {
        PlayerController* p = PlayerController::OfStage();
        if (!p) return false;
        int fromButtons = 0;
        bool ownButton = false;
        for (size_t i = 0; i < map.buttons.size(); ++i) {
            EscapeButton* b = map.buttons[i].get();
            if (!b || b->isPressed == pressed[i]) continue;
            pressed[i] = b->isPressed;
            engine::Vec3 at = b->transform().position();
            if (b->isTrapButton) {
                achieved.push_back("trap button at " + PlaceText({at.x, at.z}));
            } else {
                ++fromButtons;
                achieved.push_back("key button at " + PlaceText({at.x, at.z}));
            }
            if (static_cast<int>(i) == goal.button) ownButton = true;
        }
        for (int pickups = p->keys() - keys - fromButtons; pickups > 0; --pickups) {
            const StageGoal* nearest = nullptr;
            Vec2 me = PlayerSpot();
            for (const StageGoal& g : map.goals)
                if (g.kind == StageGoal::Kind::KEY && !Has(g.name) &&
                    (!nearest || glm::length(g.at - me) < glm::length(nearest->at - me)))
                    nearest = &g;
            if (nearest) achieved.push_back(nearest->name);
        }
        keys = p->keys();
        switch (goal.kind) {
            case StageGoal::Kind::KEY:
                return Has(goal.name);
            case StageGoal::Kind::KEY_BUTTON:
            case StageGoal::Kind::CRATE_PUSH:
            case StageGoal::Kind::TRAP_BUTTON:
                return ownButton || Has(goal.name);
            case StageGoal::Kind::EXIT:
                return false;
        }
        return false;
    }
};

}  // namespace

WalkOutcome Walk(LiveRun& run, StageMap& map, const std::vector<Waypoint>& path, const StageGoal& goal) {
    WalkOutcome out;
    GoalWatch watch(goal, map, out.achieved);
    const float step = map.speed * static_cast<float>(run.frameSeconds());
    size_t next = 0;
    float bestDistance = 1e9f;
    int sinceProgress = 0;
    int finalFrames = 0;
    const int finalLimit = static_cast<int>(4.0 / run.frameSeconds());
    for (;;) {
        Vec2 at = PlayerSpot();
        bool finalLeg = next >= path.size();
        if (!finalLeg) {
            const Waypoint& w = path[next];
            float d = glm::length(w.at - at);
            bool last = next + 1 == path.size();
            if (d < REACHED || (!w.waits && !last && d < PASSED)) {
                if (w.waits && run.frame() < static_cast<int>(std::ceil(w.departFrame))) {
                    run.Stop();
                } else {
                    ++next;
                    bestDistance = 1e9f;
                    sinceProgress = 0;
                    continue;
                }
            } else {
                if (d < bestDistance - 0.01f) {
                    bestDistance = d;
                    sinceProgress = 0;
                } else if (++sinceProgress > STUCK_FRAMES) {
                    out.kind = WalkOutcome::Kind::STUCK;
                    out.frame = run.frame();
                    out.at = at;
                    return out;
                }
                run.Head(w.at - at);
            }
        } else {
            if (++finalFrames > finalLimit) {
                out.kind = WalkOutcome::Kind::STUCK;
                out.frame = run.frame();
                out.at = at;
                return out;
            }
            if (goal.kind == StageGoal::Kind::CRATE_PUSH && goal.crate >= 0 &&
                map.crates[static_cast<size_t>(goal.crate)]) {
                // Push the crate towards the button, keeping behind it on the line
                // from the button through the crate.
                engine::Vec3 c3 = map.crates[static_cast<size_t>(goal.crate)]->transform().position();
                Vec2 crate(c3.x, c3.z);
                Vec2 ahead = goal.at - crate;
                float length = glm::length(ahead);
                Vec2 forward = length > 1e-3f ? ahead / length : Vec2(0, 1);
                Vec2 behind = crate - forward * (0.45f + map.playerRadius + 0.05f);
                run.Head(forward + (behind - at) * 2.f);
            } else {
                Vec2 to = goal.at - at;
                if (glm::length(to) < step * 0.5f && goal.kind != StageGoal::Kind::EXIT)
                    run.Stop();
                else
                    run.Head(to);
            }
        }
        if (!run.Frame()) {
            out.kind = WalkOutcome::Kind::QUIT;
            return out;
        }
        out.frame = run.frame();
        out.at = PlayerSpot();
        if (PlayEnded()) {
            out.cone = SeeingCone();
            out.kind = out.cone >= 0 ? WalkOutcome::Kind::LOST : WalkOutcome::Kind::WON;
            return out;
        }
        if (watch.Update()) {
            out.kind = WalkOutcome::Kind::REACHED;
            return out;
        }
    }
}
