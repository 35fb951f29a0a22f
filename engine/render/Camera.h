#pragma once
// A perspective camera. It looks along its transform's forward (+z), with y up.
// Only the main camera renders: the first enabled one tagged "MainCamera", else
// the first enabled one.
//
// Screen points are in Screen pixels with the origin at the top left, y down (the
// same as pointer positions and the UI overlay).
#include "engine/math/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

enum class CameraClearFlags { SKYBOX, SOLID_COLOR, DEPTH_ONLY, NOTHING };

// Which depth textures the camera keeps for effects that read them.
namespace DepthTextureMode {
inline constexpr int NONE = 0;
inline constexpr int DEPTH = 1;
inline constexpr int DEPTH_NORMALS = 2;
inline constexpr int MOTION_VECTORS = 4;
}  // namespace DepthTextureMode

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ListedComponent<Camera> {
public:
    static constexpr const char* TYPE_NAME = "Camera";

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::SKYBOX;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    // DepthTextureMode flags. With DEPTH the scene is drawn into a target whose
    // depth can be sampled (soft particles use it); the other flags are kept for
    // shaders that ask, and cost nothing.
    int depthTextureMode = DepthTextureMode::NONE;

    static Camera* main();

    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    // Screen pixels (top left origin) and, in z, the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the camera through a screen point (pixels, top left origin).
    Ray ScreenPointToRay(const Vec2& screen) const;

private:
    float aspect_ = 0;
};

}  // namespace engine
