#pragma once
// The data an Animator plays: parameters, clips and named states with
// transitions on parameter conditions. Shared, read-only while played; one
// controller serves every animator that uses it.
//
// Written as JSON (docs/anim.md has the whole format):
//
//   {
//     "parameters": {"WalkSpeed": 0.0, "Catch": false},
//     "clips": {"Walk": {"length": 0.5, "loop": true,
//                        "tracks": [{"path": "Model/Body", "property": "position",
//                                    "keys": [[0, 0, 0, 0], [0.25, 0, 0.1, 0], [0.5, 0, 0, 0]]}],
//                        "events": [{"time": 0.25, "method": "PlayParticleSmoke"}]}},
//     "states": [{"name": "Idle", "clip": null,
//                 "transitions": [{"to": "Walk", "when": [["WalkSpeed", ">", 0.1]]}]},
//                {"name": "Walk", "clip": "Walk", "speed": 1,
//                 "transitions": [{"to": "Idle", "when": [["WalkSpeed", "<", 0.1]]}]}],
//     "anyState": [{"to": "Caught", "when": [["Catch", "==", true]]}]
//   }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

struct AnimatorParameter {
    enum class Type : uint8_t { FLOAT, BOOL };
    std::string name;
    Type type = Type::FLOAT;
    float defaultValue = 0;  // bools as 0 / 1
};

struct TransitionCondition {
    enum class Op : uint8_t { GREATER, LESS, EQUALS, NOT_EQUALS };
    int parameter = 0;
    Op op = Op::GREATER;
    float value = 0;  // bools as 0 / 1

    bool Holds(float current) const;
};

struct AnimatorTransition {
    int to = 0;                                   // state index
    std::vector<TransitionCondition> conditions;  // all must hold
    // Normalised time of the current state (1 = one play of its clip, loops counted)
    // from which the transition may fire; negative for none.
    float exitTime = -1;
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into clips; -1 for a state that animates nothing
    float speed = 1;
    std::vector<AnimatorTransition> transitions;  // in priority order
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // The controller described by `json`, or nullptr when the data is bad: then
    // `error` (when given) receives one message naming the JSON pointer of the
    // fault, or else the message is logged as a warning. Never throws.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        std::string* error = nullptr);
};

}  // namespace engine
