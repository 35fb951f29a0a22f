#pragma once
// A dimmed backdrop with a soft round hole: the result screens and the shop
// dim the 3D view but leave the turning skin model in a pool of light. It fills
// its rect (and past it, so corners are always covered) with its colour, except
// a clear circle of `radius` canvas units around `center` that fades into the
// full dim over `softness` units. Like any image, it takes the presses that hit
// its rect (put it first among the screen's children).
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

class SpotlightDim : public engine::Graphic {
public:
    static constexpr const char* TYPE_NAME = "SpotlightDim";
    static constexpr int SEGMENTS = 72;

    engine::Vec2 center{0.5f, 0.5f};  // of the rect: 0..1 across, 0..1 up
    float radius = 300;
    float softness = 160;

    void SetCenter(const engine::Vec2& c);
    void SetRadius(float r);
    void SetSoftness(float s);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh, const engine::UIRect& rect) override;
};
