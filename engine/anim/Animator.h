#pragma once
// Plays an AnimatorController on its object: float and bool parameters by name,
// states played by name or entered through transitions, keyframed clips applied
// to the named children, and animation events calling named methods
// (ComponentMethods) on components of this object.
//
// Each LateUpdate (after every Update has set its parameters): the first
// transition whose conditions hold (any-state ones first, never into the state
// already playing) switches state; the state's time advances by the frame time
// times its speed; events passed on the way are called, each once per pass of
// the clip; the clip is sampled onto its targets.
//
// Enabling the animator (or activating its object) starts its default state
// again, or the state asked for with Play while it was off. Parameters keep their
// values. A disabled animator does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr const char* TYPE_NAME = "Animator";

    // Fields (templates: "controller" is an inline controller object or the resource
    // path of a ".controller.json" file; "speed"; "unscaledTime").
    float speed = 1;
    bool unscaledTime = false;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Starts the state `name` from its beginning (also the one playing). Unknown: a warning.
    void Play(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    // 0 / false, with a warning, for an unknown parameter.
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // The playing state's name ("" without a controller) and its seconds since entered.
    std::string_view currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    double stateTime() const { return time_; }

    // One step of `dt` seconds (LateUpdate does this with the frame time).
    void Advance(float dt);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Binding {
        Ref<GameObject> object;
        Transform* transform = nullptr;
        Ref<Component> colored;  // ALPHA tracks
    };
    int Parameter(std::string_view name, AnimatorParameter::Type type) const;
    void Enter(int state);
    bool Transition();
    void Bind();
    void Sample(const AnimationClip& clip, float clipTime);
    // False when an event ended this step (the state changed, or the animator went away).
    bool FireEvents(const AnimationClip& clip, double from, double to);
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    std::vector<Binding> bindings_;     // per track, clips in order
    std::vector<size_t> firstBinding_;  // per clip
    bool bound_ = false;
    int state_ = -1;
    int pending_ = -1;      // asked for by Play while disabled
    uint32_t entries_ = 0;  // counts state entries, so an event can tell it ended its state
    double time_ = 0;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
