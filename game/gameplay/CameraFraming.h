#pragma once
// Where the play camera has to stand, behind and above the player, so that the
// ground the player needs to see fits the part of the screen the HUD leaves
// free, whatever the screen's shape.
//
// The camera looks down at a fixed pitch and keeps its field of view; only its
// distance and how far ahead of the player it aims change. The ground between
// `behind` metres behind the player and `ahead` metres ahead of it (along +z)
// fills the free height of the screen exactly, and the camera moves further
// back along its view line when the nearest row would not show `halfWidth`
// metres either side of the rig inside the free width, or when a player
// `playerHalfWidth` to the side would leave `playerShare` of the width.
//
// Near a stage's end the rig may aim off its usual place (leads), so the ground
// beyond the floor does not fill the screen; the leads say how far it may go
// before the player leaves the middle of the screen.
//
// Pure arithmetic: the camera rig calls it with the live camera's numbers.
#include "engine/math/Math.h"

struct FramingInput {
    float pitchDegrees = 65;  // looking down, facing +z
    float verticalFovDegrees = 60;
    float aspect = 0.5625f;  // width over height
    // Shares of the screen's height (top, bottom) and width (each side) kept clear
    // of the ground that must show: the HUD, the safe area's insets, a margin.
    float clearTop = 0, clearBottom = 0, clearSide = 0;
    float ahead = 8, behind = 8;  // ground reach along z from the player, metres
    float halfWidth = 5;          // ground shown either side of the rig, metres
    // How far from the rig's x the player can stand, and the share of the screen's
    // half width it must stay within (also where the rig leads, see below).
    float playerHalfWidth = 4;
    float playerShare = 0.6f;
};

struct Framing {
    engine::Vec3 offset{0, 0, 0};  // the rig's place from the player's feet (x is 0)
    // How far (metres along z) the rig may aim ahead of or behind its usual place
    // while the player stays inside the middle band of the screen (`band` below).
    float leadAhead = 0, leadBehind = 0;
};

// The share of the screen's half height, either side of its middle, the player is
// kept within when the rig leads.
inline constexpr float FRAMING_BAND = 0.4f;

Framing FrameGround(const FramingInput& in);
