// Draws the game's UI sprites, packs them into one atlas and writes, into the
// folder given as the only argument:
//   UI.png            the atlas (straight alpha)
//   UI.json           the sprite table: pixel rectangles, nine-slice borders and, where a
//                     sprite's middle is one colour, that colour and how far it reaches,
//                     and for a sprite without borders the clear margins around its art
//   TextSprites.json  the sprites texts show inline with <sprite=N>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <stb/stb_image_write.h>
#include <nlohmann/json.hpp>

#include "tools/atlas/AppIcon.h"
#include "tools/atlas/Art.h"

namespace {

constexpr int ATLAS_WIDTH = 1024;
constexpr int PAD = 2;  // empty pixels between sprites; the edge pixels are repeated into it

struct Placed {
    const atlas::SpriteArt* art;
    int x, y;
};

// Shelf packing, tallest first: simple, deterministic and tight enough for icons.
int Pack(const std::vector<atlas::SpriteArt>& arts, std::vector<Placed>& out) {
    std::vector<const atlas::SpriteArt*> order;
    for (auto& a : arts) order.push_back(&a);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->image.h > b->image.h; });
    int x = PAD, y = PAD, rowH = 0;
    for (auto* a : order) {
        if (x + a->image.w + PAD > ATLAS_WIDTH) {
            x = PAD;
            y += rowH + PAD;
            rowH = 0;
        }
        out.push_back({a, x, y});
        x += a->image.w + PAD;
        rowH = std::max(rowH, a->image.h);
    }
    // Rounded up to whole 64-pixel bands rather than a power of two: GL ES 3 takes
    // any size, and the tutorial pictures would otherwise double the atlas.
    int h = y + rowH + PAD;
    return (h + 63) / 64 * 64;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Where a placed sprite is one colour, as stored. The game draws that part as a plain
// quad (no texture fetch), so "one colour" must hold for every texel a bilinear fetch
// in it can reach: one texel beyond it on each side (the padding repeats the edge, so
// that is always inside the atlas).
struct Uniform {
    bool found = false;
    uint8_t color[4] = {0, 0, 0, 0};
    int inset[4] = {0, 0, 0, 0};  // left, bottom, right, top, as the border
};

Uniform FindUniform(const std::vector<uint8_t>& pixels, int x, int y, int w, int h, const float* border) {
    auto at = [&](int px, int py) {
        return &pixels[(static_cast<size_t>(y + py) * ATLAS_WIDTH + x + px) * 4];
    };
    Uniform u;
    // The middle cell, in sprite pixels (rows top to bottom): columns [l, r), rows [t, b).
    const int l = static_cast<int>(border[0]), r = w - static_cast<int>(border[2]);
    const int t = static_cast<int>(border[3]), b = h - static_cast<int>(border[1]);
    if (r <= l || b <= t) return u;
    std::copy(at(l, t), at(l, t) + 4, u.color);
    auto same = [&](int x0, int y0, int x1, int y1) {  // inclusive
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
                if (!std::equal(u.color, u.color + 4, at(px, py))) return false;
        return true;
    };
    if (!same(l - 1, t - 1, r, b)) return u;
    u.found = true;
    // Each border strip beside the middle: the rows (or columns) next to the middle that
    // are the same colour across it join the plain part.
    int left = l, right = r, top = t, bottom = b;
    while (left > 0 && same(left - 2, t - 1, left - 2, b)) --left;
    while (right < w && same(right + 1, t - 1, right + 1, b)) ++right;
    while (top > 0 && same(l - 1, top - 2, r, top - 2)) --top;
    while (bottom < h && same(l - 1, bottom + 1, r, bottom + 1)) ++bottom;
    u.inset[0] = left;
    u.inset[1] = h - bottom;
    u.inset[2] = w - right;
    u.inset[3] = top;
    return u;
}

// atlas --app-icon SIZE FILE: the app icon as an opaque PNG.
int WriteAppIcon(const char* sizeText, const char* file) {
    int size = std::atoi(sizeText);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "atlas: --app-icon wants a size of 16 to 4096 pixels\n");
        return 2;
    }
    atlas::Raster r = atlas::DrawAppIcon(size);
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < r.px.size(); ++i) {
        const atlas::vec4& c = r.px[i];  // opaque: premultiplied is straight
        pixels[i * 4 + 0] = Byte(c.r);
        pixels[i * 4 + 1] = Byte(c.g);
        pixels[i * 4 + 2] = Byte(c.b);
        pixels[i * 4 + 3] = 255;
    }
    if (!stbi_write_png(file, size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "atlas: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

// How many edge columns and rows of a placed sprite draw nothing (left, bottom, right,
// top): every texel a bilinear fetch there reaches is fully clear, the first visible
// texel's neighbour included. All 0 when a visible texel touches each edge.
std::array<int, 4> FindClearInset(const std::vector<uint8_t>& pixels, int x, int y, int w, int h) {
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (pixels[(static_cast<size_t>(y + py) * ATLAS_WIDTH + x + px) * 4 + 3] != 0) {
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
    if (maxX < 0) return {0, 0, 0, 0};  // nothing visible at all: left as it is
    return {std::max(0, minX - 1), std::max(0, h - (maxY + 2)), std::max(0, w - (maxX + 2)),
            std::max(0, minY - 1)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--app-icon") return WriteAppIcon(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: atlas OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    std::vector<atlas::SpriteArt> arts = atlas::DrawAll();
    std::vector<Placed> placed;
    int height = Pack(arts, placed);
    std::vector<uint8_t> pixels(static_cast<size_t>(ATLAS_WIDTH) * height * 4, 0);
    nlohmann::ordered_json table;
    table["image"] = "UI.png";
    table["sprites"] = nlohmann::ordered_json::object();
    auto put = [&](int x, int y, const atlas::vec4& c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * ATLAS_WIDTH + x) * 4];
        float a = c.a;
        // Stored straight (not premultiplied); fully clear pixels keep the colour of white so
        // bilinear filtering at edges does not darken tinted sprites.
        p[0] = Byte(a > 0 ? c.r / a : 1);
        p[1] = Byte(a > 0 ? c.g / a : 1);
        p[2] = Byte(a > 0 ? c.b / a : 1);
        p[3] = Byte(a);
    };
    for (const Placed& pl : placed) {
        const atlas::Raster& r = pl.art->image;
        // The sprite, with its edge pixels repeated one pixel outwards.
        for (int y = -1; y <= r.h; ++y)
            for (int x = -1; x <= r.w; ++x) {
                int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
                put(pl.x + x, pl.y + y, r.px[static_cast<size_t>(sy) * r.w + sx]);
            }
        auto& e = table["sprites"][pl.art->name];
        e["x"] = pl.x;
        e["y"] = pl.y;
        e["w"] = r.w;
        e["h"] = r.h;
        const float* b = pl.art->border;
        if (b[0] || b[1] || b[2] || b[3]) e["border"] = {b[0], b[1], b[2], b[3]};
    }
    // After every sprite is in place, so the padding around each is final.
    for (const Placed& pl : placed) {
        const atlas::Raster& r = pl.art->image;
        Uniform u = FindUniform(pixels, pl.x, pl.y, r.w, r.h, pl.art->border);
        auto& e = table["sprites"][pl.art->name];
        const float* b = pl.art->border;
        std::array<int, 4> clear = FindClearInset(pixels, pl.x, pl.y, r.w, r.h);
        if (!(b[0] || b[1] || b[2] || b[3]) && (clear[0] || clear[1] || clear[2] || clear[3]))
            e["clear"] = {clear[0], clear[1], clear[2], clear[3]};
        if (!u.found) continue;
        e["uniform"] = {{"color", {u.color[0], u.color[1], u.color[2], u.color[3]}},
                        {"inset", {u.inset[0], u.inset[1], u.inset[2], u.inset[3]}}};
    }
    // Sorted by name: a stable table whatever the packing order.
    nlohmann::ordered_json sorted = table;
    sorted["sprites"] = nlohmann::ordered_json::object();
    std::vector<std::string> names;
    for (auto& [k, v] : table["sprites"].items()) names.push_back(k);
    std::sort(names.begin(), names.end());
    for (auto& n : names) sorted["sprites"][n] = table["sprites"][n];

    if (!stbi_write_png((outDir / "UI.png").c_str(), ATLAS_WIDTH, height, 4, pixels.data(),
                        ATLAS_WIDTH * 4)) {
        std::fprintf(stderr, "atlas: cannot write %s\n", (outDir / "UI.png").c_str());
        return 1;
    }
    nlohmann::ordered_json sheet;
    sheet["atlas"] = "Sprites/UI";
    sheet["sprites"] = nlohmann::ordered_json::array();
    for (const std::string& n : atlas::TEXT_SPRITES) {
        if (!sorted["sprites"].contains(n)) {
            std::fprintf(stderr, "atlas: text sprite \"%s\" was not drawn\n", n.c_str());
            return 1;
        }
        sheet["sprites"].push_back({{"name", n}, {"scale", 1.0}, {"yOffset", 0.0}});
    }
    std::ofstream(outDir / "UI.json") << sorted.dump(1) << "\n";
    std::ofstream(outDir / "TextSprites.json") << sheet.dump(1) << "\n";
    std::printf("atlas: %zu sprites in %dx%d\n", arts.size(), ATLAS_WIDTH, height);
    return 0;
}
