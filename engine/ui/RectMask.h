#pragma once
// Clips the maskable graphics below it to its own rectangle (the axis-aligned
// bounds of the rect on screen). Nested masks clip to their intersection; what
// lies outside a mask is neither drawn nor hit by the pointer.
#include "engine/object/Component.h"

namespace engine {

class RectMask : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
