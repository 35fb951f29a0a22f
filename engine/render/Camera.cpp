#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderList.h"

namespace engine {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr const char* names[] = {"SKYBOX", "SOLID_COLOR", "DEPTH_ONLY", "NOTHING"};
};

ENGINE_REGISTER_COMPONENT(Camera, r) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("depthTextureMode", &Camera::depthTextureMode);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderList<Camera>::All()) {
        if (c->IsDestroyed()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    int w = Screen::width(), h = Screen::height();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // No scale: a scaled camera object must not squash the view.
    Transform& t = transform();
    return glm::inverse(math::TRS(t.position(), t.rotation(), Vec3(1)));
}

Mat4 Camera::projectionMatrix() const {
    float fov = glm::clamp(fieldOfView, 0.01f, 179.f);
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov * math::DEG2RAD, aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix() * view;
    if (std::abs(clip.w) < 1e-9f) return {0, 0, view.z};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(Screen::height()), view.z};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    float w = static_cast<float>(std::max(Screen::width(), 1));
    float h = static_cast<float>(std::max(Screen::height(), 1));
    Vec2 ndc(screen.x / w * 2.f - 1.f, 1.f - screen.y / h * 2.f);
    Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 b = inv * Vec4(ndc, 1.f, 1.f);
    Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
