#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ComponentMethods.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/ColorAccessors.h"

namespace engine {

// Templates give a controller inline (an object) or by resource path.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static bool Read(const nlohmann::json& v, std::shared_ptr<const AnimatorController>& out,
                     LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (v.is_string()) {
            const auto* c = AssetStore::Load<AnimatorController>(v.get<std::string>());
            if (!c) Log::Warning("animator controller \"" + v.get<std::string>() + "\" not found");
            // The store owns it for the whole run.
            out = std::shared_ptr<const AnimatorController>(std::shared_ptr<const AnimatorController>(), c);
            return true;
        }
        if (v.is_object()) {
            std::string error;
            auto c = AnimatorController::FromJson(v, &error);
            if (!c) return ctx.Fail(error), false;
            out = std::move(c);
            return true;
        }
        return ctx.Fail("expected an animator controller (an object) or its resource path"), false;
    }
};

ENGINE_REGISTER_COMPONENT(Animator, r) {
    r.Property("controller", &Animator::SetController);
    r.Field("speed", &Animator::speed);
    r.Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    bound_ = false;
    pending_ = -1;
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    Enter(controller_->defaultState);
}

void Animator::OnEnable() {
    if (!controller_) return;
    Enter(pending_ >= 0 ? pending_ : controller_->defaultState);
    pending_ = -1;
}

void Animator::LateUpdate() {
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("animator on " + gameObject().Path() + ": " + message);
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    ++entries_;
}

void Animator::Play(std::string_view name) {
    if (!controller_) {
        WarnOnce("play:", "Play(\"" + std::string(name) + "\") without a controller");
        return;
    }
    int s = controller_->FindState(name);
    if (s < 0) {
        WarnOnce("play:" + std::string(name), "no state \"" + std::string(name) + "\"");
        return;
    }
    Enter(s);
    if (!isActiveAndEnabled()) pending_ = s;
}

std::string_view Animator::currentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

int Animator::Parameter(std::string_view name, AnimatorParameter::Type type) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        WarnOnce("param:" + std::string(name), "no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    if (controller_->parameters[static_cast<size_t>(i)].type != type) {
        WarnOnce("type:" + std::string(name),
                 "parameter \"" + std::string(name) + "\" is a " +
                     (type == AnimatorParameter::Type::BOOL ? "float, not a bool" : "bool, not a float"));
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameter::Type::FLOAT);
    if (i >= 0) values_[static_cast<size_t>(i)] = std::isfinite(value) ? value : 0.f;
}
void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameter::Type::BOOL);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameter::Type::FLOAT);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameter::Type::BOOL);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

bool Animator::Transition() {
    const AnimatorController& c = *controller_;
    const AnimatorState& s = c.states[static_cast<size_t>(state_)];
    const AnimationClip* clip = s.clip >= 0 ? &c.clips[static_cast<size_t>(s.clip)] : nullptr;
    // A state without a clip (or with a pose of length 0) counts a second as one play.
    double normalized = clip && clip->length > 0 ? time_ / clip->length : time_;
    auto fires = [&](const AnimatorTransition& t) {
        if (t.exitTime >= 0 && normalized < t.exitTime) return false;
        for (const auto& cond : t.conditions)
            if (!cond.Holds(values_[static_cast<size_t>(cond.parameter)])) return false;
        return true;
    };
    for (const auto& t : c.anyState) {
        if (t.to != state_ && fires(t)) {
            Enter(t.to);
            return true;
        }
    }
    for (const auto& t : s.transitions) {
        if (fires(t)) {
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::Bind() {
    bindings_.clear();
    firstBinding_.clear();
    for (const AnimationClip& clip : controller_->clips) {
        firstBinding_.push_back(bindings_.size());
        for (const AnimationTrack& track : clip.tracks) {
            Binding b;
            Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
            if (!t) {
                WarnOnce("path:" + track.path, "clip \"" + clip.name + "\" animates \"" + track.path +
                                                   "\", which is not among its children");
            } else if (track.property == TrackProperty::ALPHA) {
                Component* colored = ColorAccessors::FirstColored(t->gameObject(), track.component);
                if (colored) {
                    b.object = &t->gameObject();
                    b.colored = colored;
                } else {
                    WarnOnce("alpha:" + track.path, "clip \"" + clip.name + "\" fades \"" + track.path +
                                                        "\", which has no component with a colour");
                }
            } else {
                b.object = &t->gameObject();
                b.transform = t;
            }
            bindings_.push_back(std::move(b));
        }
    }
    bound_ = true;
}

void Animator::Sample(const AnimationClip& clip, float clipTime) {
    size_t first = firstBinding_[static_cast<size_t>(&clip - controller_->clips.data())];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const Binding& b = bindings_[first + i];
        if (!b.object) continue;  // unbound, or destroyed since
        const AnimationTrack& track = clip.tracks[i];
        Vec3 v = track.Sample(clipTime);
        switch (track.property) {
            case TrackProperty::POSITION:
                b.transform->SetLocalPosition(v);
                break;
            case TrackProperty::ROTATION:
                b.transform->SetLocalRotation(math::Euler(v));
                break;
            case TrackProperty::SCALE:
                b.transform->SetLocalScale(v);
                break;
            case TrackProperty::ALPHA:
                if (Component* c = b.colored.get()) {
                    if (const ColorAccessor* a = ColorAccessors::Find(*c)) {
                        Color col = a->get(*c);
                        col.a = std::clamp(v.x, 0.f, 1.f);
                        a->set(*c, col);
                    }
                }
                break;
        }
    }
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to) {
    if (clip.events.empty() || !(to > from)) return true;
    const uint32_t entry = entries_;
    auto call = [&](const AnimationEvent& e) {
        if (!ComponentMethods::Call(gameObject(), e.method))
            WarnOnce("event:" + e.method, "event \"" + e.method + "\" of clip \"" + clip.name +
                                              "\" has no receiver on this object");
        return !IsDestroyed() && entries_ == entry && controller_;
    };
    if (!clip.loop) {
        for (const auto& e : clip.events)
            if (e.time >= from && e.time < to && !call(e)) return false;
        return true;
    }
    // Each pass of a looping clip calls each event once: the passes from..to touch.
    const double length = clip.length;
    double pass = std::floor(from / length);
    const double lastPass = std::min(std::floor(to / length), pass + 1000);
    for (; pass <= lastPass; pass += 1) {
        for (const auto& e : clip.events) {
            double t = pass * length + e.time;
            if (t >= from && t < to && !call(e)) return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    // An event may swap or drop the controller; the clip being played stays alive.
    std::shared_ptr<const AnimatorController> keep = controller_;
    if (!bound_) Bind();
    if (!(dt > 0)) dt = 0;
    Transition();
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    double from = time_;
    time_ += static_cast<double>(dt) * s.speed * std::max(speed, 0.f);
    if (s.clip < 0) return;
    const AnimationClip& clip = controller_->clips[static_cast<size_t>(s.clip)];
    double clipTime = clip.loop ? std::fmod(time_, static_cast<double>(clip.length))
                                : std::min(time_, static_cast<double>(clip.length));
    Sample(clip, static_cast<float>(clipTime));
    FireEvents(clip, from, time_);
}

}  // namespace engine
