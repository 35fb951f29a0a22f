#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenApply.h"

namespace engine {

using tween::Cold;
using tween::Hot;
using tween::State;

namespace {
// Handles name the engine they came from, so a handle kept past its engine (a
// test's, say) reads as inactive in the next one instead of reaching a stranger's slot.
uint32_t nextSerial = 1;
}  // namespace

TweenEngine::TweenEngine() : serial_(nextSerial++) {
    dead_.reserve(CHUNK);
    order_.reserve(CHUNK);
}

TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::Of(Engine& engine) {
    if (auto* mine = dynamic_cast<TweenEngine*>(engine.tweens())) return *mine;
    if (engine.tweens())
        Log::Warning("another tween system was installed; replacing it with the tween engine");
    auto made = std::make_unique<TweenEngine>();
    TweenEngine& ref = *made;
    engine.SetTweens(std::move(made));
    return ref;
}

TweenEngine* TweenEngine::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return dynamic_cast<TweenEngine*>(Engine::Current().tweens());
}

Tween TweenEngine::Create(const TweenTarget& target, tween::Kind kind, float duration) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        if ((used_ >> CHUNK_BITS) == chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
        i = used_++;
    }
    Hot& h = hot(i);
    uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.state = State::RUNNING;
    h.kind = kind;
    h.ease = defaultEase;
    h.duration = duration;
    h.id = target.id;
    h.life = target.life;
    order_.push_back(i);
    ++live_;
    return Tween(serial_, i, generation);
}

tween::Hot* TweenEngine::Resolve(const Tween& t, tween::Cold** coldOut) {
    if (t.engine_ != serial_ || t.index_ >= used_) return nullptr;
    Hot& h = hot(t.index_);
    if (h.generation != t.generation_ || h.state == State::FREE || h.state == State::DEAD) return nullptr;
    // Its target is gone: the next tween phase kills it; until then it is over too.
    if (h.life.index != 0 && !Object::IsAlive(h.life)) return nullptr;
    if (coldOut) *coldOut = &cold(t.index_);
    return &h;
}

void TweenEngine::MarkDead(uint32_t index) {
    Hot& h = hot(index);
    if (h.state == State::FREE || h.state == State::DEAD) return;
    h.state = State::DEAD;
    --live_;
    // Freed only at the end of the tween phase: the caller may be running inside
    // one of this tween's own accessors.
    dead_.push_back(index);
}

int TweenEngine::CountOf(const void* id) const {
    int n = 0;
    for (uint32_t i : order_) {
        const Hot& h = hot(i);
        if (h.id == id && (h.state == State::RUNNING || h.state == State::DELAYED)) ++n;
    }
    return n;
}

int TweenEngine::Kill(const void* id) {
    if (!id) return 0;
    int n = 0;
    for (uint32_t i : order_) {
        Hot& h = hot(i);
        if (h.id == id && (h.state == State::RUNNING || h.state == State::DELAYED)) {
            MarkDead(i);
            ++n;
        }
    }
    return n;
}

int TweenEngine::KillAll() {
    int n = 0;
    for (uint32_t i : order_) {
        State s = hot(i).state;
        if (s == State::RUNNING || s == State::DELAYED) {
            MarkDead(i);
            ++n;
        }
    }
    return n;
}

// Frees dead slots. Dropping a callback may run destructors that kill or start
// tweens, so callbacks go first (until nothing new has died), then the dead leave
// the order, and only then are their slots free for reuse.
void TweenEngine::ReleaseDead() {
    if (dead_.empty()) return;
    for (size_t k = 0; k < dead_.size(); ++k) cold(dead_[k]) = Cold{};
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](uint32_t i) { return hot(i).state == State::DEAD; }),
                 order_.end());
    for (uint32_t i : dead_) {
        Hot& h = hot(i);
        h.state = State::FREE;
        ++h.generation;
        if (h.generation == 0) h.generation = 1;
        free_.push_back(i);
    }
    dead_.clear();
}

void TweenEngine::Advance(float scaledDt, float realDt) {
    if (!(scaledDt >= 0)) scaledDt = 0;
    if (!(realDt >= 0)) realDt = 0;
    // In creation order, so of two tweens on one value the newer writes last.
    // Tweens started during the loop are appended past `n` and first advanced in
    // the next frame; chunks never move, so references into them survive
    // callbacks that start tweens.
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = order_[k];
        Hot& h = hot(i);
        if (h.state != State::RUNNING && h.state != State::DELAYED) continue;
        Step(i, h, cold(i), h.unscaled ? realDt : scaledDt);
    }
    ReleaseDead();
}

void TweenEngine::Step(uint32_t index, Hot& h, Cold& c, float dt) {
    if (h.life.index != 0 && !Object::IsAlive(h.life)) {
        MarkDead(index);
        return;
    }
    if (h.state == State::DELAYED) {
        h.waited += dt;
        if (h.waited < h.delay) return;
        dt = h.waited - h.delay;
        h.state = State::RUNNING;
    }
    if (!h.begun) {
        tween::Begin(h, c);
        h.begun = true;
    }
    if (!h.startCalled) {
        h.startCalled = true;
        if (c.onStart) {
            auto fn = std::move(c.onStart);
            fn();
            // The callback may have killed this tween or destroyed its target.
            if (h.state != State::RUNNING) return;
            if (h.life.index != 0 && !Object::IsAlive(h.life)) {
                MarkDead(index);
                return;
            }
        }
    }

    h.elapsed += dt;
    bool done = false;
    if (!(h.duration > 0)) {
        done = true;
    } else if (h.elapsed >= h.duration) {
        // Whole plays finished during this step (several, for a short tween on a long frame).
        float plays = std::floor(h.elapsed / h.duration);
        if (h.loops < 0) {
            h.loopsDone = (h.loopsDone + static_cast<int32_t>(std::fmod(plays, 2.f))) % 2;
            h.elapsed -= plays * h.duration;
            if (h.elapsed >= h.duration) h.elapsed = 0;  // rounding at the edge
        } else if (plays >= static_cast<float>(h.loops - h.loopsDone)) {
            h.loopsDone = h.loops - 1;
            done = true;
        } else {
            h.loopsDone += static_cast<int32_t>(plays);
            h.elapsed -= plays * h.duration;
        }
    }
    float t = done ? 1.f : h.elapsed / h.duration;
    if (h.loopType == LoopType::YOYO && (h.loopsDone & 1)) t = 1 - t;
    float e = Evaluate(h.ease, t);
    // A zero-duration tween set its value when it was made; writing it again now
    // would undo whatever was started on the same value since.
    if (!h.appliedAtOnce) tween::Apply(h, c, e);
    h.lastE = e;
    if (!done || h.state != State::RUNNING) return;

    MarkDead(index);
    if (c.onComplete) {
        auto fn = std::move(c.onComplete);
        fn();
    }
}

}  // namespace engine
