#pragma once
// A keyframed clip: tracks on the transforms of named children (position,
// rotation, scale, all local) and on a colour's alpha, plus events at clip times.
// Between keys values are linear; before the first key and after the last they
// hold. Rotations are keyed as Euler degrees and interpolated per axis, so a
// clip can spin a full turn.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TrackProperty : uint8_t { POSITION, ROTATION, SCALE, ALPHA };

struct Keyframe {
    float time = 0;
    Vec3 value{0};  // ALPHA uses x
};

struct AnimationTrack {
    // Path of the animated object from the animator's own object ("" is itself;
    // "Model/Arm" a grandchild).
    std::string path;
    TrackProperty property = TrackProperty::POSITION;
    // ALPHA: the registered component name whose colour is faded; "" for the first
    // component with a colour accessor.
    std::string component;
    std::vector<Keyframe> keys;  // by time, at least one

    Vec3 Sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;  // a method registered in ComponentMethods
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 for a pose
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time
};

}  // namespace engine
