#pragma once
// The camera rig of the main scene (GameManager's camMovement). It remembers
// where it started, follows the player during play, snaps behind the player
// after a level load that goes into play, tilts down when play starts from the
// menu, and can be put back where it started.
//
// Following runs in the physics step: each step closes one eighth of the way to
// the player's position plus `offset`, so the smoothing does not depend on the
// frame rate and stops with the time scale. The rig never turns while following,
// and never follows outside play, whatever `isFollow` says.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/math/Math.h"
#include "engine/object/Component.h"

class CameraMovement : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CameraMovement";
    // Share of the remaining way closed per physics step.
    static constexpr float FOLLOW_FRACTION = 0.125f;
    // The tilt at the start of play: the world rotation, its wait and its length.
    static constexpr engine::Vec3 PLAY_ROTATION{65, 0, 0};
    static constexpr float PLAY_ROTATION_DELAY = 0.3f;
    static constexpr float PLAY_ROTATION_SECONDS = 0.3f;

    engine::Vec3 offset{0, 0, 0};  // from the player's position while following
    bool isFollow = false;         // switched by IslandRotation

    // Back to the start pose at once (loads that end at the menu).
    virtual void ResetPosition();
    // At the player plus `offset` at once, rotation untouched (loads that go into play).
    virtual void NextCamera();
    // After 0.3 s, turn to look 65 degrees down towards +z over 0.3 s.
    virtual void CameraRotation();

    const engine::Vec3& startingPos() const { return startingPos_; }
    const engine::Vec3& startingRot() const { return startingRot_; }

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 startingPos_{0, 0, 0};
    engine::Vec3 startingRot_{0, 0, 0};  // world Euler angles
};
