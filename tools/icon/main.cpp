// Draws the game's application icon, the picture desktops show in their menus and
// task bars: `icon FOLDER SIZE...` writes FOLDER/<N>x<N>/apps/tiptoe.png for each
// size (the layout of an icon theme).
// The icon: a guard's vision cone sweeping a little stage, and the hero tiptoeing
// past just outside it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <stb/stb_image_write.h>

#include "tools/atlas/Raster.h"

namespace {

using atlas::Circle;
using atlas::Raster;
using atlas::vec2;
using atlas::vec4;

const vec4 NIGHT{0.106f, 0.137f, 0.251f, 1};
const vec4 FLOOR{0.80f, 0.89f, 0.74f, 1};
const vec4 HERO{0.30f, 0.64f, 0.91f, 1};
const vec4 HERO_DARK{0.17f, 0.41f, 0.66f, 1};
const vec4 GUARD{0.95f, 0.40f, 0.36f, 1};
const vec4 GUARD_DARK{0.70f, 0.22f, 0.22f, 1};
const vec4 SIGHT{1.0f, 0.86f, 0.30f, 0.70f};
const vec4 WHITE{1, 1, 1, 1};

// Drawn on a 100 x 100 grid, y down. Below 32 pixels the eyes would be mush: left out.
Raster DrawIcon(int size) {
    Raster r(size, size);
    const float s = size / 100.f;
    auto P = [s](float x, float y) { return vec2(x, y) * s; };
    r.Fill([&](vec2 p) { return atlas::Rect(p, P(3, 3), P(97, 97), 20 * s); }, NIGHT);
    r.Fill([&](vec2 p) { return atlas::Rect(p, P(9, 9), P(91, 91), 15 * s); }, FLOOR);

    // The cone, from the guard at the top right towards the bottom left, clipped to the floor.
    const vec2 guard(70, 30);
    std::vector<vec2> wedge{P(guard.x, guard.y)};
    for (int i = 0; i <= 16; ++i) {
        float a = (135.f - 28.f + 56.f * i / 16.f) * 3.14159265f / 180.f;
        wedge.push_back(P(guard.x, guard.y) + 75 * s * vec2(std::cos(a), std::sin(a)));
    }
    r.Fill(
        [&](vec2 p) {
            return atlas::Intersect(atlas::Polygon(p, wedge), atlas::Rect(p, P(9, 9), P(91, 91), 15 * s));
        },
        SIGHT);

    auto figure = [&](vec2 c, float radius, vec2 dir, vec4 body, vec4 rim) {
        r.Fill([&](vec2 p) { return Circle(p, P(c.x, c.y + 2), radius * s); }, vec4(0, 0, 0, 0.18f));
        r.Fill([&](vec2 p) { return Circle(p, P(c.x, c.y), radius * s); }, rim);
        r.Fill([&](vec2 p) { return Circle(p, P(c.x, c.y), radius * 0.8f * s); }, body);
        if (size < 32) return;
        vec2 side(-dir.y, dir.x);
        for (float k : {-1.f, 1.f}) {
            vec2 e = c + dir * (radius * 0.45f) + side * (radius * 0.32f * k);
            r.Fill([&](vec2 p) { return Circle(p, P(e.x, e.y), radius * 0.22f * s); }, WHITE);
            vec2 pupil = e + dir * (radius * 0.08f);
            r.Fill([&](vec2 p) { return Circle(p, P(pupil.x, pupil.y), radius * 0.11f * s); }, NIGHT);
        }
    };
    figure(guard, 13, glm::normalize(vec2(-1, 1)), GUARD, GUARD_DARK);
    figure(vec2(31, 30), 12, glm::normalize(vec2(-0.3f, 1)), HERO, HERO_DARK);
    return r;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

bool WritePng(const Raster& r, const std::filesystem::path& file) {
    std::vector<uint8_t> out(static_cast<size_t>(r.w) * r.h * 4);
    for (size_t i = 0; i < r.px.size(); ++i) {
        const vec4& c = r.px[i];  // premultiplied: PNG wants it straight
        out[i * 4 + 0] = Byte(c.a > 0 ? c.r / c.a : 0);
        out[i * 4 + 1] = Byte(c.a > 0 ? c.g / c.a : 0);
        out[i * 4 + 2] = Byte(c.a > 0 ? c.b / c.a : 0);
        out[i * 4 + 3] = Byte(c.a);
    }
    return stbi_write_png(file.c_str(), r.w, r.h, 4, out.data(), r.w * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icon: %s is not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        std::filesystem::path dir =
            std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!WritePng(DrawIcon(size), dir / "tiptoe.png")) {
            std::fprintf(stderr, "icon: cannot write %s\n", (dir / "tiptoe.png").c_str());
            return 1;
        }
    }
    return 0;
}
