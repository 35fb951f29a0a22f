#include "game/stage/WallRect.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/core/DevLog.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(WallRect, r) {
    r.Field("rect", &WallRect::rect).Field("bottom", &WallRect::bottom).Field("top", &WallRect::top);
}

Vec3 WallRect::Centre() const {
    return {(rect.x + rect.z) * 0.5f, (bottom + top) * 0.5f, (rect.y + rect.w) * 0.5f};
}

Vec3 WallRect::Size() const {
    return {std::abs(rect.z - rect.x), top - bottom, std::abs(rect.w - rect.y)};
}

void WallRect::Awake() {
    Vec3 size = Size();
    // A flat or inside-out box would reach the physics world as a bad shape; the
    // piece keeps the placement it was given instead, and the designer hears why.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        DevLog::LogWarning("WallRect on \"" + gameObject().Path() + "\": empty box (rect " +
                           std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                           std::to_string(rect.z) + ", " + std::to_string(rect.w) + "; bottom " +
                           std::to_string(bottom) + ", top " + std::to_string(top) + ")");
        return;
    }
    transform().SetLocalPosition(Centre());
    transform().SetLocalScale(size);
}
