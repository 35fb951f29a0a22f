#include "game/core/LevelEvents.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/object/Scene.h"

namespace {

// Like the singletons' state: one hub, kept with the current engine's services
// and gone with that engine, so a later engine (the next test) gets a fresh hub
// and listeners of an engine that is gone are never called.
struct Slot {
    const engine::Scene* scene = nullptr;
    std::unique_ptr<LevelEvents> hub;
};

Slot& TheSlot() {
    return engine::EngineServices::Current().Get<Slot>();
}

}  // namespace

LevelEvents& LevelEvents::Of(const engine::Scene& scene) {
    Slot& slot = TheSlot();
    if (!slot.hub || slot.scene != &scene) {
        slot.scene = &scene;
        slot.hub = std::make_unique<LevelEvents>();
    }
    return *slot.hub;
}

LevelEvents* LevelEvents::Find(const engine::Scene& scene) {
    Slot& slot = TheSlot();
    return slot.hub && slot.scene == &scene ? slot.hub.get() : nullptr;
}
