#pragma once
// Owns the started frame routines and the waits they are suspended on.
// Timed waits sit in min-heaps keyed by their due time, so a routine that is
// waiting costs nothing per frame until it is due. Each engine owns one and makes
// it current with itself; a routine's waits go to the current one.
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    // The current engine's scheduler, or nullptr with no engine.
    static RoutineScheduler* Current() { return current_; }
    static void SetCurrent(RoutineScheduler* s) { current_ = s; }

    RoutineHandle Start(Component* owner, Routine routine);
    // Safe on a stale handle and from inside the routine itself (its frame is then
    // destroyed once it next suspends).
    void Stop(RoutineHandle h);
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const { return running_; }

    // Phase 5 of the frame: next-frame waits, then due scaled and real waits.
    void ResumeFrame(int64_t scaledNowUs, int64_t realNowUs);
    // After each physics step.
    void ResumeFixedStep();
    void StopAll();

    // Called by the awaitables through detail::Suspend*.
    void WaitNextFrame(coro::coroutine_handle<> h);
    void WaitFixedStep(coro::coroutine_handle<> h);
    void WaitScaled(coro::coroutine_handle<> h, double seconds);
    void WaitReal(coro::coroutine_handle<> h, double seconds);

    void SetClock(int64_t scaledNowUs, int64_t realNowUs, uint64_t frame) {
        scaledNow_ = scaledNowUs;
        realNow_ = realNowUs;
        frame_ = frame;
    }

private:
    struct Slot {
        Routine::Handle root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        int runningDepth = 0;
        bool stopRequested = false;
        bool live = false;
    };
    struct Wait {
        coro::coroutine_handle<> handle;
        uint32_t slot;
        uint32_t generation;
    };
    struct Timed {
        int64_t due;
        uint64_t seq;  // keeps equal due times in the order they were asked for
        uint64_t frame;
        Wait wait;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    Wait CurrentWait(coro::coroutine_handle<> h);
    void Resume(const Wait& w);
    void Free(uint32_t slot);
    void ResumeDue(Heap& heap, int64_t now);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Wait> nextFrame_, nextFrameScratch_, fixed_, fixedScratch_;
    Heap scaled_, real_;
    std::vector<uint32_t> runStack_;
    uint64_t seq_ = 0;
    int64_t scaledNow_ = 0, realNow_ = 0;
    uint64_t frame_ = 0;
    size_t running_ = 0;
    bool warnedBadWait_ = false;
    static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine
