#pragma once
// The menu backdrop, parent of the stage: it turns slowly about its own up axis
// while the menu shows, and turns back to where it started when play starts.
// It also switches the camera rig's following: off after every level load, on
// once the turn-back has ended.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/math/Math.h"
#include "engine/object/Component.h"

class IslandRotation : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "IslandRotation";
    static constexpr float TURN_BACK_SECONDS = 0.3f;

    float m_RotationPower = 0;  // degrees per second
    bool isRotate = false;

    // The new stage is set up: idle turning starts, the camera stops following.
    virtual void OnLevelLoad();
    // Play starts: the backdrop stops and turns back the shorter way in 0.3 s;
    // then the camera follows.
    virtual void OnGameStart();

    const engine::Vec3& initialRotation() const { return initialRotation_; }

    void Start() override;
    void Update() override;

private:
    engine::Vec3 initialRotation_{0, 0, 0};  // world Euler angles on the first frame
};
