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
// With `framing` on, `offset` is worked out from the live camera rather than
// taken from the template: far enough back and aimed so that the ground from
// `frameBehind` metres behind the player to `frameAhead` ahead of it fills the
// screen below the HUD (`frameHudTop` canvas units under the safe area's top),
// and the stage's whole floor shows across; the follow target's x then stays over
// the middle of the floor. Near the floor's ends it aims further in, as far as
// keeps the player inside the middle of the screen. The menu's start pose backs off along its view line on
// screens wider than 9:16, so they see as much of the turning stage as a phone.
// Gameplay never reads the rig's place, so framing changes only what is seen.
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
    // The screen shape the scene's start pose is drawn for.
    static constexpr float FRAMING_REFERENCE_ASPECT = 9.f / 16.f;
    // Ground beyond the floor's ends the framing still shows, metres.
    static constexpr float FLOOR_BORDER = 0.5f;

    engine::Vec3 offset{0, 0, 0};  // from the player's position while following
    bool isFollow = false;         // switched by IslandRotation

    bool framing = false;       // work `offset` out from the screen (above)
    float frameAhead = 8.5f;    // ground shown ahead of the player, metres
    float frameBehind = 8.5f;   // and behind it
    float frameHudTop = 430;    // canvas units at the top the HUD covers
    float frameMargin = 0.02f;  // share of the screen kept clear at the other edges

    // Back to the start pose at once (loads that end at the menu).
    virtual void ResetPosition();
    // At the player plus `offset` at once, rotation untouched (loads that go into play).
    virtual void NextCamera();
    // After 0.3 s, turn to look 65 degrees down towards +z over 0.3 s.
    virtual void CameraRotation();

    // Works `offset` out again for the screen as it is now (nothing without `framing`).
    void UpdateFraming();
    // Where following takes the rig now: the player plus `offset`, held over the floor.
    engine::Vec3 FollowTarget() const;

    const engine::Vec3& startingPos() const { return startingPos_; }
    const engine::Vec3& startingRot() const { return startingRot_; }

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 startingPos_{0, 0, 0};
    engine::Vec3 startingRot_{0, 0, 0};  // world Euler angles
    // The start pose, moved back on screens wider than the reference when framing.
    engine::Vec3 MenuPosition() const;
    // The current stage's floor in world x and z (min x, min z, max x, max z);
    // false when it has none.
    bool FloorBounds(engine::Vec4& xzxz) const;
    float leadAhead_ = 0, leadBehind_ = 0;  // from the framing
};
