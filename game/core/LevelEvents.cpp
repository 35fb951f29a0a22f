#include "game/core/LevelEvents.h"

#include <cstdint>
#include <memory>

#include "engine/object/Scene.h"

namespace {

// Like the singletons' state: one hub, belonging to the scene whose serial it
// carries. A scene made later (the next engine) gets a fresh hub, so listeners
// of an engine that is gone are never called.
struct Slot {
    uint64_t scene = 0;
    std::unique_ptr<LevelEvents> hub;
};

Slot& TheSlot() {
    static Slot slot;
    return slot;
}

}  // namespace

LevelEvents& LevelEvents::Of(const engine::Scene& scene) {
    Slot& slot = TheSlot();
    if (!slot.hub || slot.scene != scene.serial()) {
        slot.scene = scene.serial();
        slot.hub = std::make_unique<LevelEvents>();
    }
    return *slot.hub;
}

LevelEvents* LevelEvents::Find(const engine::Scene& scene) {
    Slot& slot = TheSlot();
    return slot.hub && slot.scene == scene.serial() ? slot.hub.get() : nullptr;
}
