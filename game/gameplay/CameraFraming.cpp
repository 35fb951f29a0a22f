#include "game/gameplay/CameraFraming.h"

#include <algorithm>
#include <cmath>

Framing FrameGround(const FramingInput& in) {
    constexpr float DEG = 0.017453292f;
    const float pitch = in.pitchDegrees * DEG;
    const float tanV = std::tan(in.verticalFovDegrees * DEG * 0.5f);
    const float tanH = tanV * in.aspect;
    // The free band in normalised screen height (-1 bottom, +1 top); kept open by
    // a sliver so a HUD taller than the screen still gives a finite answer.
    const float top = std::max(1 - 2 * in.clearTop, -0.9f);
    const float bottom = std::min(-1 + 2 * in.clearBottom, top - 0.1f);
    // How steeply the rays through the band's edges fall below the horizon.
    const float fallTop = std::max(pitch - std::atan(top * tanV), 1 * DEG);
    const float fallBottom = pitch - std::atan(bottom * tanV);
    // The camera sits where the ray through the band's top meets the ground
    // `ahead` in front of the player and the ray through its bottom meets it
    // `behind` the player.
    const float cotTop = 1 / std::tan(fallTop), cotBottom = std::cos(fallBottom) / std::sin(fallBottom);
    float height = (in.ahead + in.behind) / std::max(cotTop - cotBottom, 1e-3f);
    float back = in.ahead - height * cotTop;  // z of the camera from the player

    // Distance along the view line to the nearest row of ground, and the one it
    // needs to show `halfWidth` either side within the free width: moving back by t
    // adds t to it.
    const float side = std::max(1 - 2 * in.clearSide, 0.1f);
    const float nearDepth = height * std::sin(pitch) + (-in.behind - back) * std::cos(pitch);
    float t = std::max(0.f, in.halfWidth / (side * tanH) - nearDepth);
    // The player may stand as low as the band's bottom edge (the rig leads near
    // the floor's ends): the row there must keep it inside its share of the width.
    // That row's depth grows with the camera's height as it moves back.
    const float bandAngle = std::atan(-FRAMING_BAND * tanV);
    const float bandDepth = height / std::sin(pitch - bandAngle) * std::cos(bandAngle);
    const float wantBand = in.playerHalfWidth / (std::max(in.playerShare, 0.1f) * tanH);
    if (bandDepth < wantBand) t = std::max(t, (wantBand / bandDepth - 1) * height / std::sin(pitch));
    height += t * std::sin(pitch);
    back -= t * std::cos(pitch);

    // Where the ground meets the rays through the middle band's edges.
    auto groundAt = [&](float v) {
        const float fall = pitch - std::atan(v * tanV);
        return back + height * std::cos(fall) / std::max(std::sin(fall), 1e-3f);
    };
    Framing out;
    out.offset = {0, height, back};
    out.leadAhead = std::max(0.f, -groundAt(-FRAMING_BAND));
    out.leadBehind = std::max(0.f, groundAt(std::min(FRAMING_BAND, top)));
    return out;
}
