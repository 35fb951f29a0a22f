#include "tools/atlas/Art.h"

#include <algorithm>
#include <functional>

namespace atlas {

namespace {

const vec4 WHITE{1, 1, 1, 1};
const vec4 LIP{0.78f, 0.78f, 0.78f, 1};  // the darker bottom edge of buttons (tinted with them)
const vec4 GOLD{1.0f, 0.80f, 0.16f, 1};
const vec4 GOLD_DARK{0.90f, 0.58f, 0.05f, 1};
const vec4 GOLD_LIGHT{1.0f, 0.92f, 0.55f, 1};

vec4 Alpha(vec4 c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// Icons are described on a 100 x 100 grid, y down, and drawn at `size` pixels.
struct Grid {
    float s;
    vec2 P(float x, float y) const { return vec2(x, y) * s; }
    float L(float v) const { return v * s; }
};

using Draw = std::function<void(Raster&, const Grid&)>;

SpriteArt Icon(const std::string& name, int size, const Draw& draw) {
    SpriteArt a{name, Raster(size, size)};
    draw(a.image, Grid{size / 100.f});
    return a;
}

SpriteArt Sliced(const std::string& name, int w, int h, float l, float b, float r, float t,
                 const std::function<void(Raster&)>& draw) {
    SpriteArt a{name, Raster(w, h), {l, b, r, t}};
    draw(a.image);
    return a;
}

void Key(Raster& r, const Grid& g, vec4 fill, vec4 shade) {
    auto key = [&](vec2 p) {
        float head = Subtract(Circle(p, g.P(30, 50), g.L(22)), Circle(p, g.P(30, 50), g.L(9)));
        float shaft = Rect(p, g.P(46, 44), g.P(92, 56), g.L(3));
        float t1 = Rect(p, g.P(70, 52), g.P(79, 72), g.L(2));
        float t2 = Rect(p, g.P(83, 52), g.P(92, 66), g.L(2));
        return Union(Union(head, shaft), Union(t1, t2));
    };
    r.Fill(key, shade);
    // The face, a little inset, so the key keeps a darker rim.
    r.Fill([&](vec2 p) { return key(p) + g.L(3.5f); }, fill);
}

// Round-capped strokes along polylines given on the grid: arrows, the check, the cross.
SpriteArt Strokes(const std::string& name, std::vector<std::vector<vec2>> lines, float width) {
    return Icon(name, 128, [lines, width](Raster& r, const Grid& g) {
        r.Fill(
            [&](vec2 p) {
                float d = 1e9f;
                for (const auto& line : lines)
                    for (size_t i = 1; i < line.size(); ++i)
                        d = Union(d, Segment(p, line[i - 1] * g.s, line[i] * g.s, g.L(width)));
                return d;
            },
            WHITE);
    });
}

std::vector<vec2> Scaled(const Grid& g, std::initializer_list<vec2> pts) {
    std::vector<vec2> v;
    for (vec2 p : pts) v.push_back(p * g.s);
    return v;
}

// The tutorial's pictures: a little stage seen from above, drawn on a 100-wide grid
// (y down, 100 x 72.7 for the 440 x 320 picture) and shown at 1.4 x by the screen.
namespace picture {

const vec4 FLOOR{0.80f, 0.89f, 0.74f, 1};
const vec4 FLOOR_EDGE{0.62f, 0.76f, 0.57f, 1};
const vec4 WALL{0.49f, 0.54f, 0.66f, 1};
const vec4 WALL_TOP{0.62f, 0.67f, 0.78f, 1};
// The figures wear what they wear in the game, seen from above: the player's red
// cap, the guards' navy caps.
const vec4 HERO{0.89f, 0.22f, 0.20f, 1};
const vec4 HERO_DARK{0.62f, 0.12f, 0.12f, 1};
const vec4 GUARD{0.17f, 0.23f, 0.45f, 1};
const vec4 GUARD_DARK{0.09f, 0.12f, 0.27f, 1};
const vec4 TRAP_BUTTON{0.95f, 0.40f, 0.36f, 1};
const vec4 SIGHT{1.0f, 0.86f, 0.30f, 0.55f};
const vec4 DOOR{0.55f, 0.36f, 0.22f, 1};
const vec4 DOOR_DARK{0.36f, 0.22f, 0.13f, 1};
const vec4 NIGHT{0.106f, 0.137f, 0.251f, 1};

SpriteArt Picture(const std::string& name, const Draw& draw) {
    SpriteArt a{name, Raster(440, 320)};
    Grid g{4.4f};
    a.image.Fill([&](vec2 p) { return Rect(p, g.P(1, 1), g.P(99, 71.7f), g.L(7)); }, FLOOR_EDGE);
    a.image.Fill([&](vec2 p) { return Rect(p, g.P(2.5f, 2.5f), g.P(97.5f, 69), g.L(6)); }, FLOOR);
    draw(a.image, g);
    return a;
}

// A round figure seen from above, looking along `dir` (two eyes on that side).
void Figure(Raster& r, const Grid& g, vec2 c, vec2 dir, vec4 body, vec4 rim) {
    r.Fill([&](vec2 p) { return Circle(p, g.P(c.x, c.y + 1.2f), g.L(7)); }, vec4(0, 0, 0, 0.18f));
    r.Fill([&](vec2 p) { return Circle(p, g.P(c.x, c.y), g.L(7)); }, rim);
    r.Fill([&](vec2 p) { return Circle(p, g.P(c.x, c.y), g.L(5.6f)); }, body);
    vec2 side(-dir.y, dir.x);
    for (float k : {-1.f, 1.f}) {
        vec2 e = c + dir * 3.2f + side * (2.2f * k);
        r.Fill([&](vec2 p) { return Circle(p, g.P(e.x, e.y), g.L(1.6f)); }, WHITE);
        vec2 pupil = e + dir * 0.6f;
        r.Fill([&](vec2 p) { return Circle(p, g.P(pupil.x, pupil.y), g.L(0.8f)); }, NIGHT);
    }
}

// A vision cone from `c` along the angle `deg` (clockwise from +x), `half` degrees each side.
void Sight(Raster& r, const Grid& g, vec2 c, float deg, float half, float length, vec4 color) {
    std::vector<vec2> wedge{g.P(c.x, c.y)};
    for (int i = 0; i <= 16; ++i) {
        float a = (deg - half + 2 * half * i / 16.f) * 3.14159265f / 180.f;
        wedge.push_back(g.P(c.x, c.y) + g.L(length) * vec2(std::cos(a), std::sin(a)));
    }
    r.Fill([&](vec2 p) { return Polygon(p, wedge); }, color);
}

void Wall(Raster& r, const Grid& g, vec2 a, vec2 b) {
    r.Fill([&](vec2 p) { return Rect(p, g.P(a.x, a.y + 1.5f), g.P(b.x, b.y + 1.5f), g.L(1.5f)); }, WALL);
    r.Fill([&](vec2 p) { return Rect(p, g.P(a.x, a.y), g.P(b.x, b.y), g.L(1.5f)); }, WALL_TOP);
}

void SmallKey(Raster& r, const Grid& g, vec2 o, float k) {
    auto key = [&](vec2 p) {
        vec2 q = (p - g.P(o.x, o.y)) / k;
        float head = Subtract(Circle(q, g.P(0, 0), g.L(4)), Circle(q, g.P(0, 0), g.L(1.6f)));
        float shaft = Rect(q, g.P(3, -1), g.P(12, 1), g.L(0.5f));
        float tooth = Rect(q, g.P(8.5f, 0), g.P(10.5f, 3.5f), g.L(0.4f));
        return Union(Union(head, shaft), tooth) * k;
    };
    r.Fill([&](vec2 p) { return key(p - vec2(0, g.L(1))); }, vec4(0, 0, 0, 0.18f));
    r.Fill(key, GOLD_DARK);
    r.Fill([&](vec2 p) { return key(p) + g.L(0.7f); }, GOLD);
}

void Dots(Raster& r, const Grid& g, vec2 a, vec2 b, int n, vec4 color) {
    for (int i = 0; i < n; ++i) {
        vec2 c = a + (b - a) * (static_cast<float>(i) / (n - 1));
        r.Fill([&](vec2 p) { return Circle(p, g.P(c.x, c.y), g.L(1.1f)); }, color);
    }
}

}  // namespace picture

}  // namespace

std::vector<SpriteArt> DrawAll() {
    std::vector<SpriteArt> all;

    // Panels, buttons and frames: white, nine-sliced, tinted by the templates.
    all.push_back(Sliced("panel", 96, 96, 44, 44, 44, 44, [](Raster& r) {
        r.Fill([](vec2 p) { return Rect(p, {2, 2}, {94, 94}, 40); }, WHITE);
    }));
    all.push_back(Sliced("button", 96, 112, 44, 56, 44, 44, [](Raster& r) {
        r.Fill([](vec2 p) { return Rect(p, {2, 14}, {94, 110}, 40); }, LIP);
        r.Fill([](vec2 p) { return Rect(p, {2, 2}, {94, 98}, 40); }, WHITE);
    }));
    all.push_back(Sliced("card_frame", 96, 96, 40, 40, 40, 40, [](Raster& r) {
        r.Fill(
            [](vec2 p) {
                return Subtract(Rect(p, {2, 2}, {94, 94}, 28), Rect(p, {12, 12}, {84, 84}, 20));
            },
            WHITE);
    }));
    all.push_back(Sliced("pill", 64, 64, 31, 31, 31, 31, [](Raster& r) {
        r.Fill([](vec2 p) { return Rect(p, {1, 1}, {63, 63}, 31); }, WHITE);
    }));
    // A soft drop shadow for panels: black with a wide falloff, sliced so it fits any panel.
    all.push_back(Sliced("shadow", 128, 128, 60, 60, 60, 60, [](Raster& r) {
        r.Fill([](vec2 p) { return Rect(p, {22, 22}, {106, 106}, 34) / 18.f; }, vec4(0, 0, 0, 0.32f));
    }));
    // A panel with a lighter inner band at the top, for cards on a panel.
    all.push_back(Sliced("card", 96, 96, 40, 40, 40, 40, [](Raster& r) {
        r.Fill([](vec2 p) { return Rect(p, {2, 2}, {94, 94}, 30); }, LIP);
        r.Fill([](vec2 p) { return Rect(p, {2, 2}, {94, 88}, 30); }, WHITE);
    }));
    // The settings switch is laid out small (84 x 46, knob 40) and scaled 3 x, so
    // its track and knob are drawn at the size they show.
    all.push_back(Icon("switch_knob", 128, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 54), g.L(45)) / 3.f; }, vec4(0, 0, 0, 0.25f));
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 49), g.L(45)); }, WHITE);
    }));
    {
        SpriteArt track{"switch_track", Raster(252, 138)};
        track.image.Fill([](vec2 p) { return Rect(p, {1, 1}, {251, 137}, 68); }, WHITE);
        all.push_back(std::move(track));
    }
    all.push_back(
        Sliced("white", 8, 8, 0, 0, 0, 0, [](Raster& r) { r.Fill([](vec2) { return -10.f; }, WHITE); }));
    // A full-screen scrim for texts over the 3D view: white (tinted by the image),
    // full over the top and bottom 18 % of the screen, fading to clear at 42 % and
    // 58 %, so the middle of the screen stays bright.
    {
        SpriteArt scrim{"scrim", Raster(4, 256)};
        for (int y = 0; y < 256; ++y) {
            float t = (y + 0.5f) / 256.f;
            float u = t < 0.5f ? std::clamp((0.42f - t) / 0.24f, 0.f, 1.f)
                               : std::clamp((t - 0.58f) / 0.24f, 0.f, 1.f);
            float a = u * u * (3 - 2 * u);
            for (int x = 0; x < 4; ++x) scrim.image.px[static_cast<size_t>(y) * 4 + x] = vec4(a, a, a, a);
        }
        all.push_back(std::move(scrim));
    }
    all.push_back(Icon("circle", 128, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 50), g.L(48)); }, WHITE);
    }));
    all.push_back(Icon("button_round", 128, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 54), g.L(45)); }, LIP);
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 47), g.L(45)); }, WHITE);
    }));
    all.push_back(Icon("knob", 96, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 53), g.L(44)); }, vec4(0, 0, 0, 0.18f));
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 48), g.L(44)); }, WHITE);
    }));

    // Coins and keys keep their own colours.
    all.push_back(Icon("coin", 128, [](Raster& r, const Grid& g) {
        vec2 c = g.P(50, 50);
        r.Fill([&](vec2 p) { return Circle(p, c, g.L(47)); }, GOLD_DARK);
        r.Fill([&](vec2 p) { return Circle(p, c, g.L(39)); }, GOLD);
        r.Fill([&](vec2 p) { return Arc(p, c, g.L(31), 0, 360, g.L(3)); }, Alpha(GOLD_DARK, 0.55f));
        auto star = StarPoints(c, g.L(19), g.L(8.5f));
        r.Fill([&](vec2 p) { return Polygon(p, star) - g.L(1.5f); }, GOLD_DARK);
        r.Fill([&](vec2 p) { return Arc(p, c, g.L(39) - g.L(5), 200, 250, g.L(4)); },
               Alpha(GOLD_LIGHT, 0.9f));
    }));
    all.push_back(Icon("key", 128, [](Raster& r, const Grid& g) { Key(r, g, GOLD, GOLD_DARK); }));
    all.push_back(Icon("key_empty", 128, [](Raster& r, const Grid& g) {
        Key(r, g, Alpha(WHITE, 0.35f), Alpha(WHITE, 0.55f));
    }));

    // White icons, tinted where they are used.
    all.push_back(Icon("gear", 128, [](Raster& r, const Grid& g) {
        vec2 c = g.P(50, 50);
        r.Fill(
            [&](vec2 p) {
                float d = Circle(p, c, g.L(31));
                for (int i = 0; i < 8; ++i) {
                    // Each tooth is a rounded box in its own turned frame.
                    float a = i * 3.14159265f / 4;
                    vec2 q = p - c;
                    vec2 t(q.x * std::cos(a) + q.y * std::sin(a), -q.x * std::sin(a) + q.y * std::cos(a));
                    d = Union(d, Box(t, g.P(37, 0), g.P(9, 8), g.L(2.5f)));
                }
                return Subtract(d, Circle(p, c, g.L(13)));
            },
            WHITE);
    }));
    all.push_back(Icon("cart", 128, [](Raster& r, const Grid& g) {
        auto basket = Scaled(g, {{22, 28}, {90, 28}, {80, 62}, {30, 62}});
        r.Fill(
            [&](vec2 p) {
                float d = Polygon(p, basket) - g.L(3);
                d = Union(d, Segment(p, g.P(6, 16), g.P(17, 16), g.L(4.5f)));
                d = Union(d, Segment(p, g.P(17, 16), g.P(30, 68), g.L(4.5f)));
                d = Union(d, Segment(p, g.P(30, 70), g.P(82, 70), g.L(4.5f)));
                d = Union(d, Circle(p, g.P(36, 84), g.L(8)));
                return Union(d, Circle(p, g.P(74, 84), g.L(8)));
            },
            WHITE);
    }));
    all.push_back(Icon("pause", 128, [](Raster& r, const Grid& g) {
        r.Fill(
            [&](vec2 p) {
                return Union(Rect(p, g.P(24, 18), g.P(42, 82), g.L(6)),
                             Rect(p, g.P(58, 18), g.P(76, 82), g.L(6)));
            },
            WHITE);
    }));
    all.push_back(Icon("play", 128, [](Raster& r, const Grid& g) {
        auto tri = Scaled(g, {{32, 22}, {32, 78}, {78, 50}});
        r.Fill([&](vec2 p) { return Polygon(p, tri) - g.L(6); }, WHITE);
    }));
    all.push_back(Icon("home", 128, [](Raster& r, const Grid& g) {
        auto roof = Scaled(g, {{50, 14}, {88, 48}, {12, 48}});
        r.Fill(
            [&](vec2 p) {
                float d = Union(Polygon(p, roof) - g.L(4), Rect(p, g.P(22, 40), g.P(78, 86), g.L(5)));
                return Subtract(d, Rect(p, g.P(42, 60), g.P(58, 90), g.L(3)));
            },
            WHITE);
    }));
    all.push_back(Icon("retry", 128, [](Raster& r, const Grid& g) {
        vec2 c = g.P(50, 52);
        // An open ring turning clockwise, its arrowhead at the top.
        auto head = Scaled(g, {{46, 4}, {66, 20}, {46, 36}});
        r.Fill(
            [&](vec2 p) { return Union(Arc(p, c, g.L(31), -60, 230, g.L(12)), Polygon(p, head) - g.L(2)); },
            WHITE);
    }));
    all.push_back(Strokes("arrow_right", {{{36, 18}, {68, 50}, {36, 82}}}, 9));
    all.push_back(Strokes("arrow_left", {{{64, 18}, {32, 50}, {64, 82}}}, 9));
    all.push_back(Strokes("arrow_up", {{{18, 64}, {50, 32}, {82, 64}}}, 9));
    all.push_back(Strokes("arrow_down", {{{18, 36}, {50, 68}, {82, 36}}}, 9));
    all.push_back(Strokes("check", {{{18, 52}, {40, 74}, {82, 28}}}, 9));
    all.push_back(Strokes("close", {{{22, 22}, {78, 78}}, {{78, 22}, {22, 78}}}, 9));
    all.push_back(Icon("lock", 128, [](Raster& r, const Grid& g) {
        r.Fill(
            [&](vec2 p) {
                float shackle = Union(Arc(p, g.P(50, 42), g.L(20), 180, 360, g.L(10)),
                                      Union(Segment(p, g.P(30, 42), g.P(30, 52), g.L(5)),
                                            Segment(p, g.P(70, 42), g.P(70, 52), g.L(5))));
                float body = Rect(p, g.P(18, 46), g.P(82, 92), g.L(10));
                float hole = Union(Circle(p, g.P(50, 64), g.L(7)), Rect(p, g.P(47, 64), g.P(53, 80), g.L(2)));
                return Subtract(Union(shackle, body), hole);
            },
            WHITE);
    }));
    auto speakerBody = [](const Grid& g) {
        return Scaled(g, {{10, 38}, {28, 38}, {52, 16}, {52, 84}, {28, 62}, {10, 62}});
    };
    all.push_back(Icon("speaker", 128, [&](Raster& r, const Grid& g) {
        auto body = speakerBody(g);
        r.Fill(
            [&](vec2 p) {
                float d = Polygon(p, body) - g.L(3);
                d = Union(d, Arc(p, g.P(52, 50), g.L(17), -50, 50, g.L(7)));
                return Union(d, Arc(p, g.P(52, 50), g.L(32), -50, 50, g.L(7)));
            },
            WHITE);
    }));
    all.push_back(Icon("speaker_off", 128, [&](Raster& r, const Grid& g) {
        auto body = speakerBody(g);
        r.Fill(
            [&](vec2 p) {
                float d = Polygon(p, body) - g.L(3);
                d = Union(d, Segment(p, g.P(64, 36), g.P(90, 64), g.L(5.5f)));
                return Union(d, Segment(p, g.P(90, 36), g.P(64, 64), g.L(5.5f)));
            },
            WHITE);
    }));
    all.push_back(Icon("note", 128, [](Raster& r, const Grid& g) {
        auto beam = Scaled(g, {{38, 18}, {84, 8}, {84, 22}, {38, 32}});
        r.Fill(
            [&](vec2 p) {
                float d = Union(Circle(p, g.P(28, 76), g.L(12)), Circle(p, g.P(74, 68), g.L(12)));
                d = Union(d, Rect(p, g.P(35, 20), g.P(41, 76)));
                d = Union(d, Rect(p, g.P(81, 12), g.P(87, 68)));
                return Union(d, Polygon(p, beam));
            },
            WHITE);
    }));
    all.push_back(Icon("vibration", 128, [](Raster& r, const Grid& g) {
        r.Fill(
            [&](vec2 p) {
                float phone = Subtract(Rect(p, g.P(34, 12), g.P(66, 88), g.L(8)),
                                       Rect(p, g.P(40, 22), g.P(60, 72), g.L(2)));
                phone = Union(phone, Circle(p, g.P(50, 80), g.L(3.5f)));
                float waves = 1e9f;
                for (float side : {-1.f, 1.f}) {
                    float x0 = 50 + side * 28, x1 = 50 + side * 36;
                    waves = Union(waves, Segment(p, g.P(x0, 30), g.P(x1, 40), g.L(3.2f)));
                    waves = Union(waves, Segment(p, g.P(x1, 40), g.P(x0, 50), g.L(3.2f)));
                    waves = Union(waves, Segment(p, g.P(x0, 50), g.P(x1, 60), g.L(3.2f)));
                    waves = Union(waves, Segment(p, g.P(x1, 60), g.P(x0, 70), g.L(3.2f)));
                }
                return Union(phone, waves);
            },
            WHITE);
    }));
    all.push_back(Icon("star", 128, [](Raster& r, const Grid& g) {
        auto star = StarPoints(g.P(50, 53), g.L(44), g.L(20));
        r.Fill([&](vec2 p) { return Polygon(p, star) - g.L(2); }, WHITE);
    }));
    all.push_back(Icon("cone", 128, [](Raster& r, const Grid& g) {
        // A guard's vision cone seen from above: a wedge opening upwards from an eye.
        std::vector<vec2> wedge{g.P(50, 86)};
        for (int i = 0; i <= 12; ++i) {
            float a = (-90.f - 32.f + 64.f * i / 12.f) * 3.14159265f / 180.f;
            wedge.push_back(g.P(50, 86) + g.L(76) * vec2(std::cos(a), std::sin(a)));
        }
        r.Fill([&](vec2 p) { return Polygon(p, wedge) - g.L(2); }, Alpha(WHITE, 0.75f));
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 84), g.L(10)); }, WHITE);
    }));
    all.push_back(Icon("trap", 128, [](Raster& r, const Grid& g) {
        r.Fill(
            [&](vec2 p) {
                float d = Rect(p, g.P(8, 74), g.P(92, 90), g.L(4));
                for (int i = 0; i < 4; ++i) {
                    float x = 20 + i * 20.f;
                    auto spike = Scaled(g, {{x - 9, 76}, {x, 24}, {x + 9, 76}});
                    d = Union(d, Polygon(p, spike) - g.L(1.5f));
                }
                return d;
            },
            WHITE);
    }));

    // The virtual joystick, drawn faintly by its component.
    all.push_back(Icon("joystick_base", 256, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 50), g.L(48)); }, Alpha(WHITE, 0.22f));
        r.Fill([&](vec2 p) { return Arc(p, g.P(50, 50), g.L(46.5f), 0, 360, g.L(3)); }, Alpha(WHITE, 0.7f));
    }));
    all.push_back(Icon("joystick_knob", 128, [](Raster& r, const Grid& g) {
        r.Fill([&](vec2 p) { return Circle(p, g.P(50, 50), g.L(47)); }, Alpha(WHITE, 0.85f));
    }));

    // The tutorial's pages: moving with the joystick; keeping out of the guards'
    // sight and taking every key to the exit; a trap button raising the trap that
    // stops a turning guard.
    {
        using namespace picture;
        all.push_back(Picture("tutorial_move", [](Raster& r, const Grid& g) {
            Dots(r, g, {44, 46}, {64, 30}, 5, Alpha(HERO_DARK, 0.6f));
            Figure(r, g, {72, 24}, glm::normalize(vec2(0.8f, -0.6f)), HERO, HERO_DARK);
            vec2 c{26, 46};
            r.Fill([&](vec2 p) { return Circle(p, g.P(c.x, c.y), g.L(16)); }, Alpha(NIGHT, 0.28f));
            r.Fill([&](vec2 p) { return Arc(p, g.P(c.x, c.y), g.L(15.2f), 0, 360, g.L(1.3f)); },
                   Alpha(WHITE, 0.9f));
            vec2 k = c + vec2(6.5f, -5);
            r.Fill([&](vec2 p) { return Segment(p, g.P(c.x, c.y), g.P(k.x, k.y), g.L(1.4f)); },
                   Alpha(WHITE, 0.7f));
            r.Fill([&](vec2 p) { return Circle(p, g.P(k.x, k.y + 0.8f), g.L(7)); }, vec4(0, 0, 0, 0.2f));
            r.Fill([&](vec2 p) { return Circle(p, g.P(k.x, k.y), g.L(7)); }, WHITE);
            // A fingertip on the knob.
            r.Fill(
                [&](vec2 p) { return Segment(p, g.P(k.x + 2, k.y + 2), g.P(k.x + 9, k.y + 20), g.L(4.2f)); },
                vec4(1.0f, 0.83f, 0.70f, 1));
            r.Fill([&](vec2 p) { return Circle(p, g.P(k.x + 1.4f, k.y + 0.6f), g.L(2)); },
                   vec4(1, 0.93f, 0.88f, 1));
        }));
        all.push_back(Picture("tutorial_cone", [](Raster& r, const Grid& g) {
            Sight(r, g, {18, 18}, 35, 24, 46, SIGHT);
            Wall(r, g, {46, 6}, {52, 40});
            Figure(r, g, {18, 18}, glm::normalize(vec2(0.82f, 0.57f)), GUARD, GUARD_DARK);
            Figure(r, g, {62, 20}, vec2(1, 0), HERO, HERO_DARK);
            SmallKey(r, g, {66, 52}, 1.2f);
            // The exit: a door in the right-hand wall.
            r.Fill([&](vec2 p) { return Rect(p, g.P(84, 10), g.P(95, 34), g.L(2)); }, DOOR_DARK);
            r.Fill([&](vec2 p) { return Rect(p, g.P(85.5f, 11.5f), g.P(93.5f, 32.5f), g.L(1.5f)); }, DOOR);
            r.Fill([&](vec2 p) { return Circle(p, g.P(87.5f, 22), g.L(1)); }, GOLD);
            Dots(r, g, {70, 47}, {82, 32}, 4, Alpha(GOLD_DARK, 0.8f));
        }));
        all.push_back(Picture("tutorial_trap", [](Raster& r, const Grid& g) {
            // The trap button, pressed by the player.
            r.Fill([&](vec2 p) { return Circle(p, g.P(22, 46), g.L(10)); }, WALL);
            r.Fill([&](vec2 p) { return Circle(p, g.P(22, 45), g.L(8)); }, TRAP_BUTTON);
            Figure(r, g, {22, 44}, vec2(1, 0), HERO, HERO_DARK);
            Dots(r, g, {34, 42}, {52, 32}, 5, Alpha(NIGHT, 0.35f));
            // The guard, its sight grey, caught among the raised spikes.
            Sight(r, g, {70, 30}, 165, 22, 30, vec4(0.6f, 0.62f, 0.68f, 0.35f));
            r.Fill([&](vec2 p) { return Rect(p, g.P(56, 10), g.P(84, 47), g.L(3)); }, Alpha(WALL, 0.55f));
            Figure(r, g, {70, 30}, vec2(-1, 0), GUARD, GUARD_DARK);
            for (int i = 0; i < 4; ++i)
                for (float base : {19.f, 45.f}) {
                    float x = 59.5f + i * 7.f;
                    auto spike = Scaled(g, {{x - 3, base}, {x, base - 8}, {x + 3, base}});
                    r.Fill([&](vec2 p) { return Polygon(p, spike) - g.L(0.3f); }, WHITE);
                }
            // Stopped for good.
            r.Fill([&](vec2 p) { return Circle(p, g.P(84, 12), g.L(6)); }, WHITE);
            r.Fill(
                [&](vec2 p) {
                    return Union(Segment(p, g.P(81.5f, 9.5f), g.P(86.5f, 14.5f), g.L(1.3f)),
                                 Segment(p, g.P(86.5f, 9.5f), g.P(81.5f, 14.5f), g.L(1.3f)));
                },
                GUARD_DARK);
        }));
    }
    DrawShopArt(all);
    return all;
}

}  // namespace atlas
