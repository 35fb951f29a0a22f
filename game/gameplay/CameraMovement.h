#pragma once
// The camera rig. The level load puts the camera back to its start pose before a load
// that ends at the menu, and behind the new player after one that goes into play;
// the rest of the rig (following, tilting) comes with the gameplay.
//
// The methods the game's flow calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class CameraMovement : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CameraMovement";

    // Back to the start pose (loads that end at the menu).
    virtual void ResetPosition() {}
    // At the player plus the rig's offset (loads that go straight into play).
    virtual void NextCamera() {}
    // The tilt at the start of play.
    virtual void CameraRotation() {}
};
