#include "game/gameplay/CameraMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/CameraFraming.h"
#include "game/stage/WallRect.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CameraMovement, r) {
    r.Field("offset", &CameraMovement::offset)
        .Field("isFollow", &CameraMovement::isFollow)
        .Field("framing", &CameraMovement::framing)
        .Field("frameAhead", &CameraMovement::frameAhead)
        .Field("frameBehind", &CameraMovement::frameBehind)
        .Field("frameHudTop", &CameraMovement::frameHudTop)
        .Field("frameMargin", &CameraMovement::frameMargin);
}

void CameraMovement::Start() {
    startingPos_ = transform().position();
    startingRot_ = transform().eulerAngles();
    if (framing) transform().SetPosition(MenuPosition());
}

void CameraMovement::FixedUpdate() {
    if (!isFollow) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsGameplay()) return;
    const Transform* player = gm->Player();
    if (!player) return;
    UpdateFraming();
    const Vec3 from = transform().position();
    transform().SetPosition(from + (FollowTarget() - from) * FOLLOW_FRACTION);
}

void CameraMovement::UpdateFraming() {
    if (!framing) return;
    const Camera* cam = gameObject().GetComponentInChildren<Camera>();
    const Vec2 screen = UI::screenSize();
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    const UIRect safe = UI::safeAreaPixels();  // window pixels, rows downwards
    const Canvas* canvas = UI::mainCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    FramingInput in;
    in.pitchDegrees = PLAY_ROTATION.x;
    in.verticalFovDegrees = cam->fieldOfView;
    in.aspect = cam->aspect();
    in.clearTop = (safe.y + frameHudTop * scale) / screen.y;
    in.clearBottom = (screen.y - safe.y - safe.height) / screen.y + frameMargin;
    in.clearSide = std::max(safe.x, screen.x - safe.x - safe.width) / screen.x + frameMargin;
    in.ahead = frameAhead;
    in.behind = frameBehind;
    Vec4 floor;
    in.halfWidth = FloorBounds(floor) ? (floor.z - floor.x) * 0.5f : 0.f;
    // The outer walls' half metre and the player's own radius stand between.
    in.playerHalfWidth = std::max(in.halfWidth - 0.8f, 0.f);
    const Framing f = FrameGround(in);
    offset = f.offset;
    leadAhead_ = f.leadAhead;
    leadBehind_ = f.leadBehind;
}

Vec3 CameraMovement::FollowTarget() const {
    GameManager* gm = GameManager::Instance();
    const Transform* player = gm ? gm->Player() : nullptr;
    if (!player) return transform().position();
    Vec3 target = player->position() + offset;
    Vec4 floor;
    if (!framing || !FloorBounds(floor)) return target;
    // The view is wide enough for the whole floor: stay over its middle.
    target.x = (floor.x + floor.z) * 0.5f;
    // Near an end of the floor, aim further in (as far as the player may sit off
    // the screen's middle), so what fills the screen is stage, not the ground
    // beyond it.
    const float z = player->position().z;
    float lead = std::clamp(floor.y - FLOOR_BORDER - (z - frameBehind), 0.f, leadAhead_);
    lead -= std::clamp(z + frameAhead - (floor.w + FLOOR_BORDER), 0.f, leadBehind_);
    target.z += lead;
    return target;
}

bool CameraMovement::FloorBounds(Vec4& xzxz) const {
    GameManager* gm = GameManager::Instance();
    ::LevelController* stage = gm ? gm->LevelController() : nullptr;
    if (!stage) return false;
    std::vector<WallRect*> rects;
    stage->gameObject().GetComponentsInChildren<WallRect>(rects);
    bool found = false;
    for (const WallRect* r : rects) {
        if (!r->gameObject().CompareTag("Ground")) continue;
        const Vec3 c = r->transform().position(), half = glm::abs(r->transform().lossyScale()) * 0.5f;
        const Vec4 b{c.x - half.x, c.z - half.z, c.x + half.x, c.z + half.z};
        xzxz = found ? Vec4{std::min(xzxz.x, b.x), std::min(xzxz.y, b.y), std::max(xzxz.z, b.z),
                            std::max(xzxz.w, b.w)}
                     : b;
        found = true;
    }
    return found;
}

void CameraMovement::ResetPosition() {
    transform().SetPosition(framing ? MenuPosition() : startingPos_);
    transform().SetEulerAngles(startingRot_);
}

Vec3 CameraMovement::MenuPosition() const {
    const Camera* cam = gameObject().GetComponentInChildren<Camera>();
    if (!cam) return startingPos_;
    // The start pose is drawn for a 9:16 phone. A wider screen keeps the horizontal
    // field of view and so sees less height: back off along the view line until it
    // sees as much of the stage as the phone does (a taller one sees more as it is).
    const float ratio = cam->aspect() / FRAMING_REFERENCE_ASPECT;
    if (ratio <= 1) return startingPos_;
    const Vec3 forward = math::Euler(startingRot_) * Vec3{0, 0, 1};
    if (forward.y >= -1e-3f) return startingPos_;  // not looking down at the stage
    const float toGround = startingPos_.y / -forward.y;
    return startingPos_ - forward * (toGround * (ratio - 1));
}

void CameraMovement::NextCamera() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Player()) return;
    UpdateFraming();
    transform().SetPosition(FollowTarget());
}

void CameraMovement::CameraRotation() {
    Tween::Rotate(transform(), PLAY_ROTATION, PLAY_ROTATION_SECONDS).SetDelay(PLAY_ROTATION_DELAY);
}
