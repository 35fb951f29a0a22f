#pragma once
// Frame routines: C++20 coroutines owned by a component.
//
//   Routine Blink(Ref<Light> l) {            // take Refs, not raw pointers or references
//       co_await WaitForSeconds(0.5f);       // scaled game time
//       co_await WaitForSecondsRealtime(1);  // real time, runs at time scale 0
//       co_await NextFrame();
//       co_await WaitForFixedUpdate();        // after the next physics step
//       co_await OtherRoutine();              // until that routine has ended
//   }
//   component->StartCoroutine(Blink(light));
//
// Starting runs the routine at once up to its first wait. A routine ends when it
// returns, when it is stopped through its handle, or when its component's object is
// deactivated or destroyed; a stopped routine's frame (and any nested routine it
// was waiting for) is destroyed without resuming. Lambdas that are coroutines must
// not capture: their captures die with the lambda object; pass parameters instead.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Coro.h"

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;  // the routine co_awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await of a nested routine: runs it at once, resumes the caller when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return slot != 0; }
};

namespace detail {
// Registers the suspended coroutine `h` with the running engine's scheduler.
void SuspendUntilNextFrame(coro::coroutine_handle<> h);
void SuspendUntilFixedStep(coro::coroutine_handle<> h);
void SuspendForScaled(coro::coroutine_handle<> h, double seconds);
void SuspendForReal(coro::coroutine_handle<> h, double seconds);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::SuspendUntilNextFrame(h); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::SuspendUntilFixedStep(h); }
    void await_resume() const noexcept {}
};

// Scaled game time. NaN or negative waits count as zero (they resume next frame).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::SuspendForScaled(h, seconds); }
    void await_resume() const noexcept {}
};

// Real time: unaffected by the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::SuspendForReal(h, seconds); }
    void await_resume() const noexcept {}
};

}  // namespace engine
