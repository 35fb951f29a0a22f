#include "engine/core/Services.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Never destroyed: objects held in other statics may still reach a service while
// the process exits.
union DetachedStorage {
    EngineServices services;
    constexpr DetachedStorage() : services() {}
    ~DetachedStorage() {}
};
constinit DetachedStorage detached;
size_t usedSlots = 0;
}  // namespace

constinit EngineServices* EngineServices::current_ = &detached.services;

void EngineServices::SetCurrent(EngineServices* s) {
    current_ = s ? s : &detached.services;
}

EngineServices& EngineServices::Detached() {
    return detached.services;
}

size_t EngineServices::NewSlot() {
    if (usedSlots == MAX_SLOTS) {
        std::fprintf(stderr, "EngineServices: more than %zu kinds of service state\n", MAX_SLOTS);
        std::abort();
    }
    return usedSlots++;
}

void EngineServices::TakeOver(EngineServices& other) {
    if (&other == this) return;
    Clear();
    slots_ = other.slots_;
    made_ = other.made_;
    other.slots_ = {};
    other.made_ = 0;
}

void EngineServices::Clear() {
    // Last made first: a state made later may lean on one made before it.
    for (;;) {
        Slot* last = nullptr;
        for (Slot& s : slots_)
            if (s.object && (!last || s.made > last->made)) last = &s;
        if (!last) break;
        void* object = last->object;
        auto destroy = last->destroy;
        *last = Slot{};
        destroy(object);
    }
    made_ = 0;
}

}  // namespace engine
