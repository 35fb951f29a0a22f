#include "game/gameplay/FieldOfView.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Engine.h"
#include "game/gameplay/PlayerController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FieldOfView, r) {
    r.Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("isOnPov", &FieldOfView::isOnPov)
        .Field("meshResolution", &FieldOfView::meshResolution)
        .Field("viewMeshFilter", &FieldOfView::viewMeshFilter)
        .Field("alertColor", &FieldOfView::alertColor)
        .Field("alertMinAlpha", &FieldOfView::alertMinAlpha)
        .Field("alertPulseRate", &FieldOfView::alertPulseRate);
}

FieldOfView::FieldOfView() = default;
FieldOfView::~FieldOfView() = default;

Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    float a = angleInDegrees * math::DEG2RAD;
    return {std::sin(a), 0.f, std::cos(a)};
}

void FieldOfView::Start() {
    viewMesh = std::make_unique<Mesh>("View Mesh");
    if (viewMeshFilter) {
        viewMeshFilter->SetMesh(viewMesh.get());
        coneRenderer = viewMeshFilter->GetComponent<MeshRenderer>();
        if (coneRenderer) restColor = coneRenderer->material()->color;
    }
    StartCoroutine(FindTargetsWithDelay(SEARCH_DELAY));
}

void FieldOfView::OnDestroy() {
    // The filter may outlive this component by a moment; it must not draw a freed mesh.
    if (viewMeshFilter && viewMeshFilter->mesh == viewMesh.get()) viewMeshFilter->SetMesh(nullptr);
}

Routine FieldOfView::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await WaitForSeconds(delay);
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    isOnPov = false;
    const Vec3 origin = transform().position();
    const Vec3 forward = transform().forward();
    Physics::OverlapSphere(origin, viewRadius, targetMask, targetsInViewRadius);
    for (size_t i = 0; i < targetsInViewRadius.size(); ++i) {
        // The list is ours until the next query; GameOver below may run any game code.
        Collider* target = targetsInViewRadius[i];
        if (!target || target->IsDestroyed()) continue;
        Vec3 toTarget = target->transform().position() - origin;
        float dstToTarget = glm::length(toTarget);
        if (dstToTarget > 1e-5f) {
            Vec3 dirToTarget = toTarget / dstToTarget;
            if (!(math::Angle(forward, dirToTarget) < viewAngle / 2)) continue;
            RaycastHit hit;
            if (Physics::Raycast(origin, dirToTarget, dstToTarget, obstacleMask, hit)) continue;
        }
        // A pivot right on the eye has no direction: it is as close as can be, so seen.
        isOnPov = true;
        if (PlayerController* player = PlayerController::OfStage()) player->GameOver();
    }
}

void FieldOfView::LateUpdate() {
    DrawFieldOfView();
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMeshFilter || !viewMesh) return;
    ShowAlert();
    // Halves to even, like the rest of the game's rounding.
    int stepCount = static_cast<int>(std::nearbyint(viewAngle * meshResolution));
    viewMesh->Clear();
    // No step: the single ray would have no direction, and a fan needs two rays.
    if (stepCount < 1) return;
    float stepAngle = viewAngle / static_cast<float>(stepCount);
    float yaw = transform().eulerAngles().y;

    viewPoints.clear();
    // Every ray of the fan lies in the box around the cone's sector: its obstacles
    // are gathered once for all of them.
    const Vec3 origin = transform().position();
    Vec3 mn = origin, mx = origin;
    auto include = [&](float angle) {
        Vec3 p = origin + DirFromAngle(angle, true) * viewRadius;
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    };
    float from = yaw - viewAngle / 2, to = yaw + viewAngle / 2;
    include(from);
    include(to);
    for (float a = std::ceil(from / 90) * 90; a < to && a - from < 360; a += 90) include(a);
    constexpr float MARGIN = 0.01f;
    Physics::RayScope scope(mn - Vec3(MARGIN), mx + Vec3(MARGIN), obstacleMask);
    ViewCastInfo oldViewCast;
    for (int i = 0; i <= stepCount; ++i) {
        float angle = yaw - viewAngle / 2 + stepAngle * static_cast<float>(i);
        ViewCastInfo newViewCast = ViewCast(angle);
        if (i > 0) {
            bool edgeDstThresholdExceeded = std::fabs(oldViewCast.dst - newViewCast.dst) > edgeDstThreshold;
            if (oldViewCast.hit != newViewCast.hit ||
                (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
                EdgeInfo edge = FindEdge(oldViewCast, newViewCast);
                if (edge.pointA != Vec3(0)) viewPoints.push_back(edge.pointA);
                if (edge.pointB != Vec3(0)) viewPoints.push_back(edge.pointB);
            }
        }
        viewPoints.push_back(newViewCast.point);
        oldViewCast = newViewCast;
    }

    const size_t vertexCount = viewPoints.size() + 1;
    vertices.resize(vertexCount);
    triangles.resize((vertexCount - 2) * 3);
    const Mat4 worldToLocal = transform().worldToLocalMatrix();
    vertices[0] = Vec3(0);
    for (size_t k = 0; k + 1 < vertexCount; ++k) {
        vertices[k + 1] = Vec3(worldToLocal * Vec4(viewPoints[k], 1.f));
        if (k + 2 < vertexCount) {
            triangles[k * 3] = 0;
            triangles[k * 3 + 1] = static_cast<int>(k) + 1;
            triangles[k * 3 + 2] = static_cast<int>(k) + 2;
        }
    }
    viewMesh->SetVertices(vertices);
    viewMesh->SetTriangles(triangles);
    viewMesh->RecalculateNormals();
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    Vec3 minPoint(0), maxPoint(0);
    for (int i = 0; i < edgeResolveIterations; ++i) {
        float angle = (minAngle + maxAngle) / 2;
        ViewCastInfo newViewCast = ViewCast(angle);
        bool edgeDstThresholdExceeded = std::fabs(minViewCast.dst - newViewCast.dst) > edgeDstThreshold;
        if (newViewCast.hit == minViewCast.hit && !edgeDstThresholdExceeded) {
            minAngle = angle;
            minPoint = newViewCast.point;
        } else {
            maxAngle = angle;
            maxPoint = newViewCast.point;
        }
    }
    return {minPoint, maxPoint};
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    Vec3 dir = DirFromAngle(globalAngle, true);
    Vec3 origin = transform().position();
    RaycastHit hit;
    if (Physics::Raycast(origin, dir, viewRadius, obstacleMask, hit))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

void FieldOfView::ShowAlert() {
    if (!coneRenderer) return;
    if (!isOnPov && !showingAlert) return;
    Material* material = coneRenderer->material();
    showingAlert = isOnPov;
    if (!isOnPov) {
        material->SetColor(restColor);
        return;
    }
    float wave =
        0.5f + 0.5f * std::sin(static_cast<float>(Time::unscaledTime()) * alertPulseRate * 2 * math::PI);
    Color c = alertColor;
    c.a = alertColor.a * (alertMinAlpha + (1 - alertMinAlpha) * wave);
    material->SetColor(c);
}
