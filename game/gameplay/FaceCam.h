#pragma once
// Keeps the object's forward axis pointed at a camera (the main one, taken on
// creation), after all per-frame work so it uses the camera's final place.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Camera;
}

class FaceCam : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FaceCam";

    engine::Ref<engine::Camera> m_Camera;

    void Awake() override;
    void LateUpdate() override;
};
