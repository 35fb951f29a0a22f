#pragma once
// Tween tests tick in quarter seconds, so a 1 s linear tween is at exactly 0.25,
// 0.5, 0.75 and 1 of its way after each frame.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"

namespace tweentest {

constexpr double QUARTER = 0.25;

class TweenTest : public enginetest::EngineTest {
protected:
    engine::Transform& Make(const char* name = "t", engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->transform();
    }
    void Quarter(int frames = 1) { Tick(frames, QUARTER); }
};

inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace tweentest
