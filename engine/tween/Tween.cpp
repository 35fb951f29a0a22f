/*
 * Creates tweens and changes their options by editing records that the tween engine holds; a Tween
 * is only a handle to such a record. Each factory passes its input through Start, fills in the
 * record and ends in Finish, which plays a zero-duration tween on the spot, so the fields must be
 * complete by then. Options find the record again through Resolve and do nothing when it is gone.
 * Those that alter the start or end call Untouched before the change and Rejump after it, so that
 * an early jump is undone and repeated with the new settings.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/ColorAccessors.h"
#include "engine/tween/TweenApply.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

using tween::Cold;
using tween::Hot;
using tween::Kind;
using tween::State;

namespace {

// NaN, infinity and negative values all become 0. For a duration that means a jump to the end
// value in Finish, for a delay no wait.
float CheckedSeconds(float s, const char* what) {
    if (std::isfinite(s) && s >= 0) return s;
    Log::Warning(std::string("tween ") + what + " " + std::to_string(s) + " read as 0");
    return 0;
}

// A new record for `target`, or none (after a warning unless the target is simply gone).
Tween Start(const TweenTarget& target, Kind kind, float duration, bool finiteTarget, Hot** out,
            Cold** coldOut = nullptr) {
    *out = nullptr;
    // Has to come first, because Engine::Current() is used below to reach the tween engine.
    if (!Engine::HasCurrent()) {
        Log::Warning("tween started with no engine running");
        return {};
    }
    if (!target.id) {
        Log::Warning("tween started on a missing target");
        return {};
    }
    // An index of 0 skips the liveness test, so such a target is known by its id alone.
    if (target.life.index != 0 && !Object::IsAlive(target.life)) return {};
    if (!finiteTarget) {
        Log::Warning("tween towards a non-finite value refused");
        return {};
    }
    TweenEngine& engine = TweenEngine::Of(Engine::Current());
    Tween t = engine.Create(target, kind, CheckedSeconds(duration, "duration"));
    Cold* c = nullptr;
    *out = engine.Resolve(t, &c);
    if (coldOut) *coldOut = c;
    return t;
}

// Zero-duration tweens set their end value inside the starting call.
Tween Finish(Tween t, Hot* h, Cold* c) {
    // Begin must precede Apply, as the start value is read when a tween starts.
    if (h && h->duration == 0) {
        tween::Begin(*h, *c);
        h->begun = true;
        tween::Apply(*h, *c, 1);
        h->lastE = 1;
        // Tells Untouched that this tween began only through the jump, so a chained option may
        // still put it back instead of being refused.
        h->appliedAtOnce = true;
    }
    return t;
}

Tween TransformTween(Transform& tr, Kind kind, const Vec3& to, float duration) {
    Hot* h;
    Cold* c;
    Tween t = Start(tr, kind, duration, math::IsFinite(to), &h, &c);
    // Without a record the handle is empty, and options chained onto it do nothing.
    if (!h) return t;
    h->transform = &tr;
    h->to = to;
    return Finish(t, h, c);
}

Tween RotationTween(Transform& tr, Kind kind, const Quat& to, float duration) {
    Hot* h;
    Cold* c;
    // A quaternion of almost no length has no direction to normalise and would turn into NaN or
    // noise, so it counts as a non-finite target.
    Tween t = Start(tr, kind, duration, math::IsFinite(to) && glm::length(to) > 1e-6f, &h, &c);
    if (!h) return t;
    h->transform = &tr;
    h->qTo = glm::normalize(to);
    return Finish(t, h, c);
}

// Tweens through a getter and setter; `to` holds the target in its first components.
template <class Access>
Tween AccessorTween(const TweenTarget& target, Kind kind, Access access, const Vec3& to, float duration) {
    // Tested before Start, so that a refused call leaves no half-filled record in the engine.
    if (!access.get || !access.set) {
        Log::Warning("value tween without a getter and setter");
        return {};
    }
    Hot* h;
    Cold* c;
    Tween t = Start(target, kind, duration, math::IsFinite(to), &h, &c);
    if (!h) return t;
    h->to = to;
    c->access = std::move(access);
    return Finish(t, h, c);
}

}  // namespace

Tween Tween::Move(Transform& t, const Vec3& to, float duration) {
    return TransformTween(t, Kind::MOVE, to, duration);
}
Tween Tween::LocalMove(Transform& t, const Vec3& to, float duration) {
    return TransformTween(t, Kind::LOCAL_MOVE, to, duration);
}
Tween Tween::MoveY(Transform& t, float y, float duration) {
    // Only y carries a target here; the zeros merely fill the vector.
    return TransformTween(t, Kind::MOVE_Y, Vec3(0, y, 0), duration);
}
Tween Tween::BlendableMoveBy(Transform& t, const Vec3& by, float duration) {
    return TransformTween(t, Kind::BLEND_MOVE, by, duration);
}
Tween Tween::BlendableLocalMoveBy(Transform& t, const Vec3& by, float duration) {
    return TransformTween(t, Kind::BLEND_LOCAL_MOVE, by, duration);
}

Tween Tween::LookAt(Transform& tr, const Vec3& point, float duration, const Vec3& up) {
    Hot* h;
    Cold* c;
    Tween t = Start(tr, Kind::LOOK_AT, duration, math::IsFinite(point) && math::IsFinite(up), &h, &c);
    if (!h) return t;
    h->transform = &tr;
    // The point itself is stored, not a rotation, since the transform may still move during a
    // delay.
    h->to = point;
    h->up = up;
    return Finish(t, h, c);
}

Tween Tween::Rotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    // The zero quaternion fails the length test in RotationTween, so bad angles get the same
    // warning and empty handle as a bad quaternion, without going through the Euler conversion.
    if (!math::IsFinite(eulerDegrees)) return RotationTween(t, Kind::ROTATE, Quat(0, 0, 0, 0), duration);
    return RotationTween(t, Kind::ROTATE, math::Euler(eulerDegrees), duration);
}
Tween Tween::Rotate(Transform& t, const Quat& to, float duration) {
    return RotationTween(t, Kind::ROTATE, to, duration);
}
Tween Tween::LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    if (!math::IsFinite(eulerDegrees))
        return RotationTween(t, Kind::LOCAL_ROTATE, Quat(0, 0, 0, 0), duration);
    return RotationTween(t, Kind::LOCAL_ROTATE, math::Euler(eulerDegrees), duration);
}
Tween Tween::LocalRotate(Transform& t, const Quat& to, float duration) {
    return RotationTween(t, Kind::LOCAL_ROTATE, to, duration);
}

Tween Tween::BlendableLocalRotateBy(Transform& tr, const Vec3& eulerDegrees, float duration) {
    Hot* h;
    Cold* c;
    Tween t = Start(tr, Kind::BLEND_LOCAL_ROTATE_BY, duration, math::IsFinite(eulerDegrees), &h, &c);
    if (!h) return t;
    h->transform = &tr;
    h->to = eulerDegrees;
    // The whole turn as one angle about one axis, at most half a turn: the shortest way.
    Quat q = math::Euler(eulerDegrees);
    // q and -q are the same rotation; choosing w >= 0 keeps the angle within 180 degrees. A turn
    // of 270 degrees about y thus becomes 90 degrees about -y, and one of 360 degrees comes out as
    // practically none.
    if (q.w < 0) q = -q;
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // With almost no turn the axis is undefined, and dividing by s would blow up, so angle and
    // axis keep the values the record came with.
    if (s > 1e-7f) {
        h->angle = 2.f * std::atan2(s, q.w) * math::RAD2DEG;
        h->up = Vec3(q.x, q.y, q.z) / s;
    }
    return Finish(t, h, c);
}

Tween Tween::Scale(Transform& t, const Vec3& to, float duration) {
    return TransformTween(t, Kind::SCALE, to, duration);
}
Tween Tween::Scale(Transform& t, float uniform, float duration) {
    return TransformTween(t, Kind::SCALE, Vec3(uniform), duration);
}

Tween Tween::PunchScale(Transform& tr, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Hot* h;
    Cold* c;
    Tween t = Start(tr, Kind::PUNCH_SCALE, duration, math::IsFinite(punch), &h, &c);
    if (!h) return t;
    h->transform = &tr;
    h->to = punch;
    if (vibrato < 1) {
        Log::Warning("punch vibrato " + std::to_string(vibrato) + " read as 1");
        vibrato = 1;
    }
    // Written as a negation so that NaN is caught as well: NaN and -0.2 become 0, 1.5 becomes 1.
    if (!(elasticity >= 0 && elasticity <= 1)) {
        Log::Warning("punch elasticity " + std::to_string(elasticity) + " clamped to 0..1");
        elasticity = elasticity > 1 ? 1.f : 0.f;
    }
    h->swings = vibrato;
    h->elasticity = elasticity;
    return Finish(t, h, c);
}

Tween Tween::Fade(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                  float alpha, float duration) {
    return AccessorTween(target, Kind::ALPHA, tween::ColorAccess{std::move(get), std::move(set)},
                         Vec3(alpha, 0, 0), duration);
}

Tween Tween::Fade(Component& comp, float alpha, float duration) {
    const ColorAccessor* a = ColorAccessors::Find(comp);
    if (!a) {
        Log::Warning(std::string("cannot fade a ") + comp.typeName() + ": its type has no colour accessor");
        return {};
    }
    // The callbacks hold bare pointers. The component is also the tween's target, so the tween
    // ends with it, and the accessor's address stays valid because the table is a deque.
    Component* p = &comp;
    return Fade(
        comp, [p, a] { return a->get(*p); }, [p, a](const Color& col) { a->set(*p, col); }, alpha, duration);
}

Tween Tween::To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float to,
                float duration) {
    return AccessorTween(target, Kind::FLOAT, tween::FloatAccess{std::move(get), std::move(set)},
                         Vec3(to, 0, 0), duration);
}

Tween Tween::To(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to,
                float duration) {
    return AccessorTween(target, Kind::VEC2, tween::Vec2Access{std::move(get), std::move(set)},
                         Vec3(to.x, to.y, 0), duration);
}

// --- Control ---

int Tween::Kill(TweenTarget target) {
    // Find may return null, and having no tween engine then simply counts as having no tweens,
    // here and in the three functions below.
    TweenEngine* e = TweenEngine::Find();
    return e ? e->Kill(target.id) : 0;
}
int Tween::KillAll() {
    TweenEngine* e = TweenEngine::Find();
    return e ? e->KillAll() : 0;
}
int Tween::Count(TweenTarget target) {
    TweenEngine* e = TweenEngine::Find();
    return e ? e->CountOf(target.id) : 0;
}
int Tween::Count() {
    TweenEngine* e = TweenEngine::Find();
    return e ? e->ActiveCount() : 0;
}
void Tween::SetDefaultEase(Ease ease) {
    // The default lives in the tween engine, so without a current Engine there is nowhere to store
    // it and the call has no effect.
    if (!Engine::HasCurrent()) return;
    TweenEngine::Of(Engine::Current()).defaultEase = ease;
}
Ease Tween::DefaultEase() {
    TweenEngine* e = TweenEngine::Find();
    return e ? e->defaultEase : Ease::OUT_QUAD;
}

// --- Options ---

namespace {

// The Cold pointer is meaningful only when the returned Hot is not null. Callers leave theirs
// uninitialised and must test the result first.
Hot* Resolve(const Tween& t, Cold** c = nullptr) {
    TweenEngine* e = TweenEngine::Find();
    return e ? e->Resolve(t, c) : nullptr;
}

// Options that change where a tween starts or ends are for tweens that have not
// run yet; a zero-duration tween that jumped already is put back first.
bool Untouched(Hot& h, Cold& c, const char* option) {
    // The put-back has to run with the old settings, which is why the setters call this before
    // writing their field. Clearing begun lets the next Begin read the restored start value.
    if (h.appliedAtOnce) {
        tween::Apply(h, c, 0);
        h.lastE = 0;
        h.appliedAtOnce = false;
        h.begun = false;
        return true;
    }
    if (h.begun) {
        Log::Warning(std::string("tween option ") + option + " ignored: the tween is already running");
        return false;
    }
    return true;
}

// Redo the jump of a zero-duration tween once its options are in.
void Rejump(Hot& h, Cold& c) {
    // A delayed tween must not jump yet. If a value went from 2 to 5 at once and then gets a delay
    // of 1, Untouched returns it to 2 and it stays there until the wait is over.
    if (h.duration != 0 || h.state != State::RUNNING) return;
    tween::Begin(h, c);
    h.begun = true;
    tween::Apply(h, c, 1);
    h.lastE = 1;
    h.appliedAtOnce = true;
}

}  // namespace

Tween Tween::SetDelay(float seconds) const {
    Cold* c;
    Hot* h = Resolve(*this, &c);
    if (!h) return *this;
    seconds = CheckedSeconds(seconds, "delay");
    if (!Untouched(*h, *c, "delay")) return *this;
    h->delay = seconds;
    h->waited = 0;
    // A delay of 0 cancels an earlier one and makes a zero-duration tween jump again in Rejump.
    h->state = seconds > 0 ? State::DELAYED : State::RUNNING;
    Rejump(*h, *c);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (Hot* h = Resolve(*this)) {
        // Ease is stored as uint8_t and cannot be negative, so checking the upper bound is enough.
        if (static_cast<int>(ease) >= EASE_COUNT) {
            Log::Warning("unknown ease " + std::to_string(static_cast<int>(ease)) + " read as the default");
            return *this;
        }
        h->ease = ease;
    }
    return *this;
}

Tween Tween::SetLoops(int plays, LoopType type) const {
    if (Hot* h = Resolve(*this)) {
        // Loops, like the ease, are set without asking Untouched, so they can also change on a
        // running tween.
        if (plays == 0 || plays < -1) {
            Log::Warning("tween loops " + std::to_string(plays) + " read as 1 (use -1 for endless)");
            plays = 1;
        }
        h->loops = plays;
        h->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    Cold* c;
    Hot* h = Resolve(*this, &c);
    // Asking for the current setting returns early, so it neither repeats a jump nor warns on a
    // running tween.
    if (!h || h->relative == relative) return *this;
    if (!Untouched(*h, *c, "relative")) return *this;
    // With a start of 2 and a target of 5, a zero-duration tween first jumps to 5, is put back to
    // 2 by Untouched, and lands on 7 in Rejump.
    h->relative = relative;
    Rejump(*h, *c);
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (Hot* h = Resolve(*this)) h->unscaled = unscaled;
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    Cold* c;
    // Assignment replaces an earlier callback, so only the last one set is kept; OnComplete does
    // the same.
    if (Resolve(*this, &c)) c->onStart = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    Cold* c;
    if (Resolve(*this, &c)) c->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    return Resolve(*this) != nullptr;
}

void Tween::Kill() const {
    TweenEngine* e = TweenEngine::Find();
    // MarkDead receives only the index, so Resolve must first confirm that the whole handle,
    // generation included, still matches a record.
    if (e && e->Resolve(*this)) e->MarkDead(index_);
}

}  // namespace engine
