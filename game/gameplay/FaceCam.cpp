#include "game/gameplay/FaceCam.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(FaceCam, r) {
    r.Field("m_Camera", &FaceCam::m_Camera);
}

void FaceCam::Awake() {
    m_Camera = engine::Camera::main();
}

void FaceCam::LateUpdate() {
    if (m_Camera) transform().LookAt(m_Camera->transform().position());
}
