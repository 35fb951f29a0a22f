#pragma once
// The arrow over the player that, once shown, points at the current stage's
// exit every frame (world up stays up).
#include "engine/object/Component.h"

class FinishArrow : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FinishArrow";

    void Update() override;
};
