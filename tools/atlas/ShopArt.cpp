// The shop's art: a portrait of each skin, the three panels behind it (not
// owned, owned, worn) and each skin's name drawn as an image.
#include <cstdio>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/atlas/Art.h"

namespace atlas {

namespace {

vec4 Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

const vec4 NAVY = Hex(0x2B3A67);
const vec4 NIGHT = Hex(0x1B2340);
const vec4 GRASS = Hex(0x5CC16A);
const vec4 WHITE{1, 1, 1, 1};

// The skins as the character models wear them.
struct SkinLook {
    const char* name;
    vec4 shirt, skin;
    int accessory;
};
const SkinLook SKINS[] = {
    {"Scout", Hex(0x3B7DD8), Hex(0xF6D2B4), 0},  {"King", Hex(0x8E5CC7), Hex(0xD9A07A), 1},
    {"DJ", Hex(0x4CAF50), Hex(0x8D5A3B), 2},     {"Rebel", Hex(0xF28C28), Hex(0xF6D2B4), 3},
    {"Dapper", Hex(0xF2F2F2), Hex(0xD9A07A), 4}, {"Racer", Hex(0xF5C518), Hex(0x8D5A3B), 5},
};

vec4 Shade(vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Portraits are drawn on a 100 x 100 grid, y down, clipped to a round badge.
SpriteArt Portrait(int index, const SkinLook& look) {
    const int size = 200;
    const float s = size / 100.f;
    SpriteArt art{"skin" + std::to_string(index), Raster(size, size)};
    Raster& r = art.image;
    auto P = [s](float x, float y) { return vec2(x, y) * s; };
    auto L = [s](float v) { return v * s; };
    auto badge = [&](vec2 p) { return Circle(p, P(50, 50), L(48)); };
    auto in = [&](auto sdf) { return [=](vec2 p) { return Intersect(sdf(p), badge(p)); }; };

    r.Fill(badge, Hex(0xFFFFFF));
    r.Fill([&](vec2 p) { return Circle(p, P(50, 50), L(44)); },
           vec4(look.shirt.r, look.shirt.g, look.shirt.b, 0.28f));
    // Shoulders, neck, head.
    r.Fill(in([&](vec2 p) { return Rect(p, P(16, 76), P(84, 124), L(20)); }), look.shirt);
    r.Fill(in([&](vec2 p) { return Rect(p, P(40, 74), P(60, 84), L(4)); }), Shade(look.shirt, 0.8f));
    r.Fill([&](vec2 p) { return Rect(p, P(43, 62), P(57, 80), L(4)); }, Shade(look.skin, 0.88f));
    r.Fill([&](vec2 p) { return Circle(p, P(50, 46), L(23)); }, look.skin);
    r.Fill([&](vec2 p) { return Circle(p, P(41, 48), L(3.4f)); }, NIGHT);
    r.Fill([&](vec2 p) { return Circle(p, P(59, 48), L(3.4f)); }, NIGHT);
    r.Fill([&](vec2 p) { return Arc(p, P(50, 53), L(8), 35, 145, L(2.6f)); }, Shade(look.skin, 0.55f));

    const vec4 red = Hex(0xE53935), gold = Hex(0xFFC93C), goldDark = Hex(0xE5A100);
    switch (look.accessory) {
        case 0: {  // cap with a brim
            r.Fill([&](vec2 p) { return Intersect(Circle(p, P(50, 40), L(24.5f)), p.y - P(0, 38).y); }, red);
            r.Fill([&](vec2 p) { return Rect(p, P(26, 34), P(80, 41), L(3.5f)); }, Shade(red, 0.82f));
            r.Fill([&](vec2 p) { return Circle(p, P(50, 15), L(3)); }, Shade(red, 0.82f));
            break;
        }
        case 1: {  // crown with a gem
            r.Fill(
                [&](vec2 p) {
                    float d = Rect(p, P(31, 18), P(69, 29), L(2));
                    for (float x : {34.f, 50.f, 66.f}) {
                        std::vector<vec2> spike{P(x - 7, 20), P(x, 4), P(x + 7, 20)};
                        d = Union(d, Polygon(p, spike) - L(1));
                    }
                    return d;
                },
                gold);
            r.Fill([&](vec2 p) { return Rect(p, P(31, 25), P(69, 29), L(1.5f)); }, goldDark);
            r.Fill([&](vec2 p) { return Circle(p, P(50, 23), L(3.6f)); }, red);
            break;
        }
        case 2: {  // headphones
            const vec4 band = Hex(0x3C3F48), cup = Hex(0xFF6FAE);
            r.Fill([&](vec2 p) { return Arc(p, P(50, 46), L(27), 180, 360, L(5.5f)); }, band);
            r.Fill([&](vec2 p) { return Rect(p, P(17, 38), P(29, 60), L(5)); }, cup);
            r.Fill([&](vec2 p) { return Rect(p, P(71, 38), P(83, 60), L(5)); }, cup);
            break;
        }
        case 3: {  // bandana with tails
            const vec4 teal = Hex(0x1FA6A0);
            r.Fill([&](vec2 p) { return Intersect(Circle(p, P(50, 45), L(24)), p.y - P(0, 36).y); }, teal);
            r.Fill([&](vec2 p) { return Rect(p, P(26, 32), P(74, 38), L(2)); }, Shade(teal, 0.8f));
            std::vector<vec2> tail1{P(72, 34), P(86, 28), P(84, 40)}, tail2{P(72, 36), P(88, 44), P(80, 48)};
            r.Fill([&](vec2 p) { return Union(Polygon(p, tail1), Polygon(p, tail2)) - L(1); }, teal);
            break;
        }
        case 4: {  // top hat with a ribbon
            const vec4 black = Hex(0x22252B);
            r.Fill([&](vec2 p) { return Rect(p, P(24, 25), P(76, 31), L(2.5f)); }, black);
            r.Fill([&](vec2 p) { return Rect(p, P(34, 2), P(66, 28), L(3)); }, black);
            r.Fill([&](vec2 p) { return Rect(p, P(34, 19), P(66, 24)); }, red);
            break;
        }
        default: {  // helmet with a stripe and a visor
            r.Fill([&](vec2 p) { return Intersect(Circle(p, P(50, 44), L(27)), p.y - P(0, 50).y); }, WHITE);
            r.Fill(
                [&](vec2 p) { return Intersect(Rect(p, P(46, 14), P(54, 38)), Circle(p, P(50, 44), L(27))); },
                red);
            r.Fill([&](vec2 p) { return Rect(p, P(30, 38), P(70, 50), L(5)); }, Hex(0x243447, 0.95f));
            r.Fill([&](vec2 p) { return Rect(p, P(34, 40), P(46, 43), L(1.5f)); }, Hex(0xFFFFFF, 0.5f));
            break;
        }
    }
    // A thin ring finishes the badge.
    r.Fill([&](vec2 p) { return Arc(p, P(50, 50), L(47), 0, 360, L(2)); }, Hex(0x2B3A67, 0.25f));
    return art;
}

// The panel behind the portrait: a card with a lip, and for two of the states a
// badge in its top right corner (kept whole by the nine-slice).
enum class PanelKind { LOCKED, OWNED, WORN };
SpriteArt Panel(const std::string& name, PanelKind kind) {
    const int w = 176, h = 184;
    SpriteArt art{name, Raster(w, h), {76, 76, 76, 76}};
    Raster& r = art.image;
    vec4 body = kind == PanelKind::LOCKED ? Hex(0xE3E6EE) : Hex(0xFFFDF4);
    vec4 lip = kind == PanelKind::LOCKED ? Hex(0xB9BECC)
               : kind == PanelKind::WORN ? Shade(GRASS, 0.8f)
                                         : Hex(0xD9D3BC);
    r.Fill([](vec2 p) { return Rect(p, {4, 14}, {172, 180}, 40); }, lip);
    r.Fill([](vec2 p) { return Rect(p, {4, 4}, {172, 170}, 40); }, body);
    if (kind == PanelKind::WORN)
        r.Fill(
            [](vec2 p) {
                return Subtract(Rect(p, {4, 4}, {172, 170}, 40), Rect(p, {14, 14}, {162, 160}, 32));
            },
            GRASS);
    if (kind == PanelKind::OWNED)
        r.Fill(
            [](vec2 p) {
                return Subtract(Rect(p, {4, 4}, {172, 170}, 40), Rect(p, {11, 11}, {165, 163}, 34));
            },
            Hex(0x4DA3E8, 0.55f));
    // The corner badge: a lock on grey, a check on green.
    vec2 c{140, 36};
    if (kind == PanelKind::LOCKED) {
        r.Fill([&](vec2 p) { return Circle(p, c, 26); }, Hex(0x8A91A5));
        r.Fill(
            [&](vec2 p) {
                float shackle = Union(Arc(p, c + vec2(0, -4), 8, 180, 360, 4),
                                      Union(Segment(p, c + vec2(-8, -4), c + vec2(-8, 0), 2),
                                            Segment(p, c + vec2(8, -4), c + vec2(8, 0), 2)));
                return Union(shackle, Rect(p, c + vec2(-12, -1), c + vec2(12, 15), 3));
            },
            WHITE);
    } else if (kind == PanelKind::WORN) {
        r.Fill([&](vec2 p) { return Circle(p, c, 26); }, GRASS);
        r.Fill(
            [&](vec2 p) {
                return Union(Segment(p, c + vec2(-11, 1), c + vec2(-3, 9), 4),
                             Segment(p, c + vec2(-3, 9), c + vec2(12, -8), 4));
            },
            WHITE);
    }
    return art;
}

// The width of `text` in `face`'s advances, in pixels.
int TextWidth(FT_Face face, const char* text) {
    int width = 0;
    for (const char* ch = text; *ch; ++ch)
        if (!FT_Load_Char(face, static_cast<unsigned char>(*ch), FT_LOAD_DEFAULT))
            width += static_cast<int>(face->glyph->advance.x >> 6);
    return width;
}

// Paints `text` in `color` with its pen starting at (penX, baseline).
void Letters(Raster& r, FT_Face face, const char* text, int penX, int baseline, vec4 color) {
    for (const char* ch = text; *ch; ++ch) {
        if (FT_Load_Char(face, static_cast<unsigned char>(*ch), FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        int x0 = penX + face->glyph->bitmap_left, y0 = baseline - face->glyph->bitmap_top;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                int px = x0 + static_cast<int>(x), py = y0 + static_cast<int>(y);
                if (px < 0 || py < 0 || px >= r.w || py >= r.h) continue;
                float a = bm.buffer[y * bm.pitch + x] / 255.f * color.a;
                vec4& dst = r.px[static_cast<size_t>(py) * r.w + px];
                dst = vec4(glm::vec3(color) * a, a) + dst * (1 - a);
            }
        penX += static_cast<int>(face->glyph->advance.x >> 6);
    }
}

// A skin's name in the game's font, NAVY, drawn at the size the shop shows it.
// Without the font (the bootstrap installs it) the image stays empty.
SpriteArt Name(int index, const char* text, FT_Face face) {
    const int height = 96, pad = 8;
    int width = 2 * pad + (face ? TextWidth(face, text) : 0);
    SpriteArt art{"skin_name" + std::to_string(index), Raster(std::max(width, 2 * pad + 1), height)};
    if (face) Letters(art.image, face, text, pad, 72, NAVY);
    return art;
}

// The game's title for the loading screen: "Tiptoe" in SUN on a darker shade,
// over a trail of tiptoe prints (the balls of the feet and the toes, no heels).
SpriteArt Title(FT_Face face) {
    const int height = 340, pad = 16;
    const char* word = "Tiptoe";
    const int width = std::max(face ? TextWidth(face, word) : 0, 600) + 2 * pad;
    SpriteArt art{"title", Raster(width, height)};
    Raster& r = art.image;
    const vec4 sun{1.0f, 0.79f, 0.24f, 1}, shade{0.78f, 0.49f, 0.10f, 1}, print{0.96f, 0.95f, 0.87f, 0.85f};
    // Eight prints from left to right, left and right foot in turn, fading in.
    for (int i = 0; i < 8; ++i) {
        float x = pad + 40 + (width - 2 * pad - 80) * i / 7.f;
        float y = 308 + (i % 2 ? -10.f : 6.f);
        vec4 c{print.r, print.g, print.b, print.a * (0.35f + 0.65f * i / 7.f)};
        r.Fill([&](vec2 p) { return Box(p, {x, y}, {12, 15}, 11); }, c);
        for (int t = 0; t < 3; ++t)
            r.Fill(
                [&](vec2 p) {
                    return Circle(p, {x - 9 + 9.f * t, y - 23 - (t == 1 ? 3.f : 0.f)}, 4.5f);
                },
                c);
    }
    if (!face) return art;
    const int penX = (width - TextWidth(face, word)) / 2, baseline = 200;
    Letters(r, face, word, penX, baseline + 12, shade);
    Letters(r, face, word, penX, baseline, sun);
    return art;
}

}  // namespace

void DrawShopArt(std::vector<SpriteArt>& all) {
    for (int i = 0; i < 6; ++i) all.push_back(Portrait(i, SKINS[i]));
    all.push_back(Panel("skin_panel_locked", PanelKind::LOCKED));
    all.push_back(Panel("skin_panel_owned", PanelKind::OWNED));
    all.push_back(Panel("skin_panel_worn", PanelKind::WORN));

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const char* font = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (FT_Init_FreeType(&library) || FT_New_Face(library, font, 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, 74)) {
        std::fprintf(stderr, "atlas: %s not readable (fonts-quicksand): the skin names stay empty\n", font);
        face = nullptr;
    }
    for (int i = 0; i < 6; ++i) all.push_back(Name(i, SKINS[i].name, face));
    if (face && FT_Set_Pixel_Sizes(face, 0, 210)) face = nullptr;
    all.push_back(Title(face));
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

}  // namespace atlas
