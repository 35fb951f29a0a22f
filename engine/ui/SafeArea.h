#pragma once
// Fits its rect to the platform's safe area (away from notches and rounded
// corners). Put it on a panel directly under the canvas (or under a full-canvas
// panel) and place buttons and texts inside it; backgrounds stay outside it and
// still cover the whole screen.
#include "engine/object/Component.h"

namespace engine {

class SafeArea : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
