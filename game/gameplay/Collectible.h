#pragma once
// The idle motion of a pick-up: an endless bob by `addVector` and back, and a
// steady spin about any of its own axes (x, then y, then z, each frame).
//
// The bob adds to other moves of the same object, so a pick-up that is also
// carried (by a moving platform, a tween of its parent) keeps bobbing.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/tween/Ease.h"

class Collectible : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Collectible";

    bool isBounce = false;
    float duration = 1.f;  // seconds of one way of the bob
    engine::Vec3 addVector{0, 0, 0};
    engine::Ease easeType = engine::Ease::OUT_QUAD;  // the tween engine's own default
    bool isRotate = false;
    bool Xaxis = false;
    bool Yaxis = false;
    bool Zaxis = false;
    float m_RotationPower = 5.f;    // degrees per second
    bool m_OtherDirection = false;  // spin the other way

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
