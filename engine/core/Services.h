#pragma once
// The state of the engine's services, one set per Engine. A service (input, UI,
// sound, assets, screen, vibration, render settings, ...) keeps its state in a
// struct of its own .cpp and reaches it through the current set:
//
//   namespace { struct State { ... }; }
//   State& S() { return EngineServices::Current().Get<State>(); }  // made on first use
//
// The static facades game code calls (Input::GetKey, UI::TapAt, Audio::backend ...)
// read the current engine's set, so two engines in one process (a test, the solver,
// a browser page) never see each other's keys, canvases, voices or cached assets.
// A set is current while its engine is: from its making, and again on every Tick.
//
// With no engine alive the services read the process's detached set. The first
// engine made while none is alive takes that set over, so what a shell or a test
// sets up before making its engine (the asset root, the window's size, a sound back
// end) belongs to that engine, and dies with it.
//
// Process-wide on purpose, because there is one of each in the process: SDL and the
// window, the GL context and the GPU names made in it (GpuGarbage), the trace file,
// the log's sinks, the preference store, the registries of code (component types,
// asset kinds), and the object handle table (a handle names one object in the whole
// process, so a Ref carried to another engine reads that object or none, never
// another engine's object in the same slot).
#include <array>
#include <cstddef>

namespace engine {

class EngineServices {
public:
    constexpr EngineServices() = default;
    ~EngineServices() { Clear(); }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // One pointer load: the set of the current engine, or the detached set.
    static EngineServices& Current() { return *current_; }
    // Makes `s` current; nullptr makes the detached set current again.
    static void SetCurrent(EngineServices* s);
    static EngineServices& Detached();

    // This set's T, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        Slot& slot = slots_[SlotOf<T>()];
        if (!slot.object) Make<T>(slot);
        return *static_cast<T*>(slot.object);
    }
    // This set's T if it has been made.
    template <class T>
    T* Find() const {
        return static_cast<T*>(slots_[SlotOf<T>()].object);
    }

    // Takes over every state `other` holds, leaving it empty; what this set held is dropped.
    void TakeOver(EngineServices& other);
    // Drops every state, last made first.
    void Clear();

    static constexpr size_t MAX_SLOTS = 64;

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
        unsigned made = 0;  // order of making, for Clear
    };
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NewSlot();
        return slot;
    }
    static size_t NewSlot();
    template <class T>
    void Make(Slot& s) {
        s.object = new T();
        s.destroy = [](void* p) { delete static_cast<T*>(p); };
        s.made = ++made_;
    }

    std::array<Slot, MAX_SLOTS> slots_{};
    unsigned made_ = 0;
    static EngineServices* current_;
};

}  // namespace engine
