#include "engine/object/Object.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    Table& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.freeList.push_back(handle_.index);
    --t.live;
}

bool Object::IsAlive(ObjectHandle h) {
    const Table& t = table();
    return h.index != 0 && h.index < t.slots.size() && t.slots[h.index].generation == h.generation &&
           t.slots[h.index].object != nullptr;
}

Object* Object::Resolve(ObjectHandle h) {
    return IsAlive(h) ? table().slots[h.index].object : nullptr;
}

size_t Object::LiveCount() {
    return table().live;
}

}  // namespace engine
