#pragma once
// What each kind of tween reads when it starts and writes as it runs.
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

// Captures the start value (and the end value of relative tweens and look-ats).
void Begin(Hot& h, Cold& c);
// Writes the value at eased progress `e` (0 = start, 1 = end; Back and Elastic
// eases go beyond). Blendable kinds add the change since `h.lastE`.
void Apply(Hot& h, Cold& c, float e);

}  // namespace engine::tween
