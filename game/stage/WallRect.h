#pragma once
// A box that fills a rectangle of the stage's floor plan, so walls and floors are
// written as the corners a designer reads off a grid instead of a centre and a
// size:
//
//   {"template": "Prefabs/Pieces/Wall", "set": {"WallRect.rect": [-4.5, 6, -1, 6.5]}}
//
// On Awake (before its collider joins the physics world, which happens at the
// next step) it places and scales its own object in its parent's space: x from
// rect.x to rect.z, z from rect.y to rect.w (either corner may come first), y
// from `bottom` to `top`. The object's mesh and box collider are the unit box
// centred on the pivot, as in the Wall and Floor pieces. Its rotation is left
// alone, so a wall turned on the spot turns about the rectangle's centre.
#include "engine/math/Math.h"
#include "engine/object/Component.h"

class WallRect : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "WallRect";

    // Two opposite corners on the floor: x0, z0, x1, z1.
    engine::Vec4 rect{0, 0, 1, 1};
    float bottom = 0;  // height of the underside
    float top = 1.2f;  // height of the top face

    // Centre and size of the box the rectangle and heights describe.
    engine::Vec3 Centre() const;
    engine::Vec3 Size() const;

    void Awake() override;
};
