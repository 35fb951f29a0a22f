#include "tools/atlas/AppIcon.h"

#include <cmath>

namespace atlas {

// The game on its home-screen tile: a coin in a guard's light on the night-blue
// of the page. Drawn full bleed, the art inside the middle 80 %, so a launcher's
// mask (circle, squircle) cuts background only.
Raster DrawAppIcon(int size) {
    Raster r(size, size);
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    r.Fill([&](vec2 p) { return Box(p, c, vec2(s * 0.5f + 1)); }, vec4(0.169f, 0.184f, 0.290f, 1));
    // The guard's cone of light, from the top left corner of the safe zone.
    const vec2 eye(s * 0.2f, s * 0.22f);
    r.Fill(
        [&](vec2 p) {
            return Polygon(p, {eye, vec2(s * 0.86f, s * 0.46f), vec2(s * 0.52f, s * 0.84f)});
        },
        vec4(1.0f, 0.93f, 0.62f, 0.28f));
    r.Fill([&](vec2 p) { return Circle(p, eye, s * 0.06f); }, vec4(0.91f, 0.36f, 0.33f, 1));
    // The coin.
    const vec2 coin(s * 0.58f, s * 0.6f);
    r.Fill([&](vec2 p) { return Circle(p, coin, s * 0.19f); }, vec4(0.72f, 0.52f, 0.16f, 1));
    r.Fill([&](vec2 p) { return Circle(p, coin, s * 0.155f); }, vec4(0.949f, 0.757f, 0.306f, 1));
    r.Fill([&](vec2 p) { return Box(p, coin, vec2(s * 0.03f, s * 0.085f), s * 0.02f); },
           vec4(0.72f, 0.52f, 0.16f, 1));
    return r;
}

}  // namespace atlas
