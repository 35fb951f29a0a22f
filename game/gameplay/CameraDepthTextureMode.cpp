#include "game/gameplay/CameraDepthTextureMode.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(CameraDepthTextureMode, r) {
    r.Field("depthTextureMode", &CameraDepthTextureMode::depthTextureMode);
}

void CameraDepthTextureMode::Awake() {
    if (auto* cam = GetComponent<engine::Camera>()) cam->depthTextureMode = depthTextureMode;
}
