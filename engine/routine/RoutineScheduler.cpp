#include "engine/routine/RoutineScheduler.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::RoutineScheduler() {
    slots_.emplace_back();  // slot 0 is "none"
    nextFrame_.reserve(64);
    nextFrameScratch_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    uint32_t s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        s = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[s];
    slot.root = routine.Release();
    slot.owner = owner;
    slot.live = true;
    slot.stopRequested = false;
    slot.runningDepth = 0;
    ++running_;
    RoutineHandle h{s, slot.generation};
    Resume({slot.root, s, slot.generation});
    return h;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.slot != 0 && h.slot < slots_.size() && slots_[h.slot].live &&
           slots_[h.slot].generation == h.generation && !slots_[h.slot].stopRequested;
}

void RoutineScheduler::Free(uint32_t s) {
    Slot& slot = slots_[s];
    if (!slot.live) return;
    auto root = slot.root;
    slot.root = {};
    slot.live = false;
    slot.owner = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(s);
    --running_;
    if (root) root.destroy();  // destroys nested routines held in its frame too
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& slot = slots_[h.slot];
    if (slot.runningDepth > 0) {
        slot.stopRequested = true;
        return;
    }
    Free(h.slot);
}

void RoutineScheduler::StopAll() {
    for (uint32_t s = 1; s < slots_.size(); ++s)
        if (slots_[s].live) {
            if (slots_[s].runningDepth > 0)
                slots_[s].stopRequested = true;
            else
                Free(s);
        }
}

void RoutineScheduler::Resume(const Wait& w) {
    if (w.slot >= slots_.size()) return;
    Slot& slot = slots_[w.slot];
    if (!slot.live || slot.generation != w.generation || slot.stopRequested) return;
    ++slot.runningDepth;
    runStack_.push_back(w.slot);
    coro::coroutine_handle<> handle = w.handle;  // libc++ 13's resume() is not const
    handle.resume();
    runStack_.pop_back();
    Slot& after = slots_[w.slot];  // slots_ may have grown
    --after.runningDepth;
    if (after.runningDepth == 0 && (after.stopRequested || (after.root && after.root.done()))) Free(w.slot);
}

RoutineScheduler::Wait RoutineScheduler::CurrentWait(coro::coroutine_handle<> h) {
    uint32_t s = runStack_.empty() ? 0 : runStack_.back();
    return {h, s, s ? slots_[s].generation : 0};
}

void RoutineScheduler::WaitNextFrame(coro::coroutine_handle<> h) {
    nextFrame_.push_back(CurrentWait(h));
}
void RoutineScheduler::WaitFixedStep(coro::coroutine_handle<> h) {
    fixed_.push_back(CurrentWait(h));
}

static int64_t ToMicros(double seconds, bool& bad) {
    if (!std::isfinite(seconds) || seconds < 0) {
        bad = !std::isfinite(seconds) || seconds < 0;
        return 0;
    }
    if (seconds > 1e12) seconds = 1e12;
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

void RoutineScheduler::WaitScaled(coro::coroutine_handle<> h, double seconds) {
    bool bad = false;
    int64_t d = ToMicros(seconds, bad);
    if (bad && !warnedBadWait_) {
        warnedBadWait_ = true;
        Log::Warning("routine wait of " + std::to_string(seconds) + " s treated as 0");
    }
    scaled_.push({scaledNow_ + d, seq_++, frame_, CurrentWait(h)});
}

void RoutineScheduler::WaitReal(coro::coroutine_handle<> h, double seconds) {
    bool bad = false;
    int64_t d = ToMicros(seconds, bad);
    if (bad && !warnedBadWait_) {
        warnedBadWait_ = true;
        Log::Warning("routine wait of " + std::to_string(seconds) + " s treated as 0");
    }
    real_.push({realNow_ + d, seq_++, frame_, CurrentWait(h)});
}

void RoutineScheduler::ResumeDue(Heap& heap, int64_t now) {
    // Waits asked for during this frame's resume phase run next frame at the earliest.
    while (!heap.empty()) {
        const Timed& top = heap.top();
        if (top.due > now || top.frame >= frame_) break;
        Wait w = top.wait;
        heap.pop();
        Resume(w);
    }
}

void RoutineScheduler::ResumeFrame(int64_t scaledNowUs, int64_t realNowUs) {
    scaledNow_ = scaledNowUs;
    realNow_ = realNowUs;
    nextFrameScratch_.swap(nextFrame_);
    for (const Wait& w : nextFrameScratch_) Resume(w);
    nextFrameScratch_.clear();
    ResumeDue(scaled_, scaledNowUs);
    ResumeDue(real_, realNowUs);
}

void RoutineScheduler::ResumeFixedStep() {
    if (fixed_.empty()) return;
    fixedScratch_.swap(fixed_);
    for (const Wait& w : fixedScratch_) Resume(w);
    fixedScratch_.clear();
}

namespace detail {
void SuspendUntilNextFrame(coro::coroutine_handle<> h) {
    RoutineScheduler::Current()->WaitNextFrame(h);
}
void SuspendUntilFixedStep(coro::coroutine_handle<> h) {
    RoutineScheduler::Current()->WaitFixedStep(h);
}
void SuspendForScaled(coro::coroutine_handle<> h, double s) {
    RoutineScheduler::Current()->WaitScaled(h, s);
}
void SuspendForReal(coro::coroutine_handle<> h, double s) {
    RoutineScheduler::Current()->WaitReal(h, s);
}
}  // namespace detail

}  // namespace engine
