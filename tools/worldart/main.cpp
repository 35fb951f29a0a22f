// Draws the pictures the game shows in its world, into the folder given as the
// only argument:
//   TrapIcon.png   the badge over a guard a trap has stopped: a padlock on a red disc
//   Spotlight.png  the pool of light behind the result screens' character: warm
//                  white, solid in the middle, fading out to the rim
//   Snow.png       the winter floor: soft drifts and a few glints, tiling seamlessly,
//                  near white so the floor material's colour tints it
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include <stb/stb_image_write.h>

#include "tools/atlas/Raster.h"

namespace {

using atlas::Raster;
using atlas::vec2;
using atlas::vec4;

constexpr int SIZE = 128;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Premultiplied to straight alpha, as PNG wants it.
bool WritePng(const Raster& r, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(r.w) * r.h * 4);
    for (size_t i = 0; i < r.px.size(); ++i) {
        vec4 p = r.px[i];
        glm::vec3 c = p.a > 0 ? glm::vec3(p) / p.a : glm::vec3(0);
        bytes[i * 4 + 0] = Byte(c.r);
        bytes[i * 4 + 1] = Byte(c.g);
        bytes[i * 4 + 2] = Byte(c.b);
        bytes[i * 4 + 3] = Byte(p.a);
    }
    return stbi_write_png(file.string().c_str(), r.w, r.h, 4, bytes.data(), r.w * 4) != 0;
}

Raster TrapIcon() {
    using namespace atlas;
    Raster r(SIZE, SIZE);
    const float s = SIZE / 100.f;
    auto P = [s](float x, float y) { return vec2(x, y) * s; };
    auto L = [s](float v) { return v * s; };
    r.Fill([&](vec2 p) { return Circle(p, P(50, 50), L(48)); }, {1, 1, 1, 1});
    r.Fill([&](vec2 p) { return Circle(p, P(50, 50), L(42)); }, {0.86f, 0.16f, 0.16f, 1});
    r.Fill(
        [&](vec2 p) {
            float shackle =
                Union(Arc(p, P(50, 40), L(14), 180, 360, L(8)),
                      Union(Segment(p, P(36, 40), P(36, 48), L(4)), Segment(p, P(64, 40), P(64, 48), L(4))));
            float body = Rect(p, P(27, 45), P(73, 76), L(6));
            float hole = Union(Circle(p, P(50, 57), L(5)), Rect(p, P(48, 57), P(52, 68), L(1.5f)));
            return Subtract(Union(shackle, body), hole);
        },
        {1, 1, 1, 1});
    return r;
}

Raster Spotlight() {
    constexpr int size = 256;
    Raster r(size, size);
    const vec2 c(size * 0.5f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = glm::length(vec2(x + 0.5f, y + 0.5f) - c) / (size * 0.5f);
            // Solid to 62 % of the radius, then a smooth fall to nothing at the rim.
            float t = std::clamp((d - 0.62f) / 0.38f, 0.f, 1.f);
            float a = 1 - t * t * (3 - 2 * t);
            // A touch warmer at the rim, like a stage lamp's edge.
            vec4 col = glm::mix(vec4(1.f, 0.97f, 0.88f, 1), vec4(1.f, 0.90f, 0.70f, 1), t);
            r.px[static_cast<size_t>(y) * size + x] = vec4(glm::vec3(col) * a, a);
        }
    return r;
}

// Value noise on a lattice of `cells` per side that wraps, so the picture tiles.
float TiledNoise(float x, float y, int cells, unsigned seed) {
    auto lattice = [&](int i, int j) {
        unsigned h = static_cast<unsigned>((i % cells + cells) % cells) * 73856093u ^
                     static_cast<unsigned>((j % cells + cells) % cells) * 19349663u ^ seed * 83492791u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xFFFF) / 65535.f;
    };
    float fx = x * cells, fy = y * cells;
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    float u = fx - i, v = fy - j;
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    float a = glm::mix(lattice(i, j), lattice(i + 1, j), u);
    float b = glm::mix(lattice(i, j + 1), lattice(i + 1, j + 1), u);
    return glm::mix(a, b, v);
}

Raster Snow() {
    constexpr int size = 256;
    Raster r(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = (x + 0.5f) / size, fy = (y + 0.5f) / size;
            // Broad drifts, then finer crust.
            float n = 0.55f * TiledNoise(fx, fy, 4, 1) + 0.30f * TiledNoise(fx, fy, 9, 2) +
                      0.15f * TiledNoise(fx, fy, 23, 3);
            float shade = 0.90f + 0.10f * n;
            // The hollows a little bluer, the tops a little warmer.
            glm::vec3 c = shade * glm::mix(glm::vec3(0.93f, 0.96f, 1.0f), glm::vec3(1.0f, 1.0f, 0.98f), n);
            // A few glints.
            if (TiledNoise(fx, fy, 64, 4) > 0.93f) c = glm::vec3(1.0f);
            r.px[static_cast<size_t>(y) * size + x] = vec4(c, 1);
        }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: worldart OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    const std::pair<const char*, Raster> pictures[] = {
        {"TrapIcon.png", TrapIcon()}, {"Spotlight.png", Spotlight()}, {"Snow.png", Snow()}};
    for (const auto& [name, raster] : pictures)
        if (!WritePng(raster, out / name)) {
            std::fprintf(stderr, "worldart: cannot write %s\n", (out / name).string().c_str());
            return 1;
        }
    return 0;
}
