#pragma once
// A guard's sight. Two independent jobs:
//  - detection, every 0.2 s of game time (so it stops while the game is paused):
//    colliders on `targetMask` inside `viewRadius`, strictly within half of
//    `viewAngle` of the facing (measured in 3D, from the transform's position to
//    the collider's pivot), and not hidden by anything on `obstacleMask`. Each one
//    seen raises `isOnPov` and makes the stage's player lose, every search again.
//  - drawing, every frame after all other per-frame work: a horizontal fan of
//    rays across the opening, each stopped at the first obstacle, rebuilt into the
//    "View Mesh" shown through `viewMeshFilter`. While `isOnPov` is up the cone
//    turns `alertColor` and pulses its opacity, so the alarm does not rest on
//    colour alone.
//
// The mesh is in the local space of this transform, so the object holding
// `viewMeshFilter` must share it (this object, or a child with an identity pose).
// The search is started once, on the first frame: a guard switched off and on
// again no longer searches.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/gameplay/EdgeInfo.h"
#include "game/gameplay/ViewCastInfo.h"

namespace engine {
class Collider;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class FieldOfView : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FieldOfView";
    // Seconds of game time between two searches.
    static constexpr float SEARCH_DELAY = 0.2f;

    float viewRadius = 0;      // reach of sight and length of every cone ray
    float viewAngle = 0;       // full opening in degrees (0..360), centred on the facing
    int targetMask = 0;        // layers that can be seen (the player's)
    int obstacleMask = 0;      // layers that block sight and clip the cone
    bool isOnPov = false;      // the latest search saw at least one target
    float meshResolution = 0;  // rays per degree of opening; opening x resolution must be >= 0.5
    engine::Ref<engine::MeshFilter> viewMeshFilter;  // none: no cone is drawn
    // The cone's look while it sees someone: this colour, its opacity pulsing
    // between `alertMinAlpha` and 1 times the colour's alpha, `alertPulseRate`
    // times a second (real time, so it goes on while paused).
    engine::Color alertColor{1.f, 0.12f, 0.08f, 0.65f};
    float alertMinAlpha = 0.35f;
    float alertPulseRate = 4.f;

    FieldOfView();
    ~FieldOfView() override;

    // Horizontal unit direction of the yaw `angleInDegrees` (0 is +z, 90 is +x),
    // taken as it is when `angleIsGlobal`, else added to this transform's yaw.
    engine::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // The cone mesh (made on the first frame), for tests and tools.
    const engine::Mesh* mesh() const { return viewMesh.get(); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine FindTargetsWithDelay(float delay);
    void FindVisibleTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;
    void ShowAlert();

    // Bisection steps and hit-distance jump of the edge search. Nothing sets them,
    // so the search adds no vertices; kept so the cone can be refined later.
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0;

    std::unique_ptr<engine::Mesh> viewMesh;
    // Reused from frame to frame, so drawing allocates nothing once warmed up.
    std::vector<engine::Vec3> viewPoints;
    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;
    std::vector<engine::Collider*> targetsInViewRadius;

    engine::Ref<engine::MeshRenderer> coneRenderer;
    engine::Color restColor;  // the cone material's own colour
    bool showingAlert = false;
};
