#pragma once
// A wind zone: sits on a trigger volume tagged "Wind" and blows along the forward
// axis of `parent` (the fan), as that axis stands on the zone's first frame.
// Windable bodies inside read it every physics step.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class WindFan : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "WindFan";

    float strength = 0;
    engine::Vec3 direction{0, 0, 0};         // taken from `parent` on the first frame
    engine::Ref<engine::GameObject> parent;  // the fan whose forward axis is the wind's

    void Start() override;
};
