// difficulty_chart REPORT_DIR OUT.png [FIRST LAST]: the difficulty curve of the
// stages FIRST to LAST (default 1 to 25) from the solver's reports: one bar per
// stage for its score (0 to 100, tinted by season), a line for the length of its
// winning run, the stage numbers and the scale. Exit 1 when a report is missing
// or carries no difficulty (an unwon stage), 2 on bad arguments.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/atlas/Raster.h"

using atlas::Raster;
using glm::vec2;
using glm::vec4;

namespace {

constexpr int WIDTH = 1200, HEIGHT = 600;
constexpr float LEFT = 90, RIGHT = 90, TOP = 70, BOTTOM = 80;
constexpr float MAX_LENGTH = 40;  // seconds at the top of the length scale
const vec4 SEASONS[] = {{0.96f, 0.70f, 0.25f, 1}, {0.85f, 0.42f, 0.20f, 1}, {0.45f, 0.65f, 0.90f, 1}};
const vec4 INK{0.15f, 0.18f, 0.25f, 1};
const vec4 GRID{0.85f, 0.87f, 0.90f, 1};
const vec4 LINE{0.20f, 0.55f, 0.35f, 1};

struct Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool ok = false;
    explicit Font(int pixels) {
        const char* file = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
        ok = !FT_Init_FreeType(&library) && !FT_New_Face(library, file, 0, &face) &&
             !FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    }
    ~Font() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    float Width(const std::string& text) const {
        float w = 0;
        for (char c : text)
            if (ok && !FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT))
                w += static_cast<float>(face->glyph->advance.x) / 64.f;
        return w;
    }
    // Text with its baseline at y, starting at x (anchor 0.5: centred on x).
    void Draw(Raster& r, const std::string& text, float x, float y, vec4 color, float anchor = 0) const {
        if (!ok) return;
        float pen = x - Width(text) * anchor;
        for (char c : text) {
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER)) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            int ox = static_cast<int>(pen) + face->glyph->bitmap_left;
            int oy = static_cast<int>(y) - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    int px = ox + static_cast<int>(col), py = oy + static_cast<int>(row);
                    if (px < 0 || py < 0 || px >= r.w || py >= r.h) continue;
                    float a = color.a * bm.buffer[row * static_cast<unsigned>(bm.pitch) + col] / 255.f;
                    vec4& dst =
                        r.px[static_cast<size_t>(py) * static_cast<size_t>(r.w) + static_cast<size_t>(px)];
                    dst = vec4(glm::vec3(color) * a, a) + dst * (1 - a);
                }
            pen += static_cast<float>(face->glyph->advance.x) / 64.f;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: difficulty_chart REPORT_DIR OUT.png [FIRST LAST]\n");
        return 2;
    }
    int first = argc == 5 ? std::atoi(argv[3]) : 1;
    int last = argc == 5 ? std::atoi(argv[4]) : 25;
    if (first < 1 || last < first) {
        std::fprintf(stderr, "difficulty_chart: bad range %d to %d\n", first, last);
        return 2;
    }
    std::vector<double> score, length;
    for (int n = first; n <= last; ++n) {
        std::filesystem::path file = std::filesystem::path(argv[1]) / ("Level" + std::to_string(n) + ".json");
        std::ifstream in(file);
        nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        if (report.is_discarded() || !report.contains("difficulty")) {
            std::fprintf(stderr, "difficulty_chart: no difficulty in %s\n", file.c_str());
            return 1;
        }
        score.push_back(report["difficulty"].value("score", 0.0));
        length.push_back(report["difficulty"].value("lengthSeconds", 0.0));
    }
    Raster r(WIDTH, HEIGHT);
    r.Fill([](vec2) { return -1.f; }, vec4(1));
    Font font(20), title(26);
    const float plotW = WIDTH - LEFT - RIGHT, plotH = HEIGHT - TOP - BOTTOM;
    auto yOf = [&](double fraction) { return TOP + plotH * static_cast<float>(1 - fraction); };
    for (int tick = 0; tick <= 100; tick += 25) {
        float y = yOf(tick / 100.0);
        r.Fill([&](vec2 p) { return atlas::Segment(p, {LEFT, y}, {LEFT + plotW, y}, 0.6f); }, GRID);
        font.Draw(r, std::to_string(tick), LEFT - 12, y + 7, INK, 1);
        font.Draw(r, std::to_string(static_cast<int>(MAX_LENGTH * tick / 100)) + " s", LEFT + plotW + 12,
                  y + 7, LINE);
    }
    const size_t count = score.size();
    const float slot = plotW / static_cast<float>(count);
    std::vector<vec2> points;
    for (size_t i = 0; i < count; ++i) {
        int level = first + static_cast<int>(i);
        int season = ((level - 1) % 15) / 5;
        float x0 = LEFT + slot * static_cast<float>(i) + slot * 0.15f, x1 = x0 + slot * 0.7f;
        float top = yOf(score[i] / 100.0);
        r.Fill([&](vec2 p) { return atlas::Rect(p, {x0, top}, {x1, yOf(0)}, 3); }, SEASONS[season]);
        font.Draw(r, std::to_string(level), (x0 + x1) / 2, yOf(0) + 26, INK, 0.5f);
        points.push_back(
            {(x0 + x1) / 2, yOf(std::min(length[i], static_cast<double>(MAX_LENGTH)) / MAX_LENGTH)});
    }
    for (size_t i = 1; i < points.size(); ++i)
        r.Fill([&](vec2 p) { return atlas::Segment(p, points[i - 1], points[i], 1.6f); }, LINE);
    for (vec2 c : points) r.Fill([&](vec2 p) { return atlas::Circle(p, c, 4.5f); }, LINE);
    title.Draw(r, "Difficulty of each stage (bars, 0 to 100) and the length of its winning run (line)", LEFT,
               TOP - 30, INK);
    font.Draw(r, "stage", LEFT + plotW / 2, HEIGHT - 18, INK, 0.5f);

    std::vector<unsigned char> rgba(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    for (size_t i = 0; i < r.px.size(); ++i) {
        vec4 c = r.px[i];
        float a = c.a > 0 ? c.a : 1;
        for (int k = 0; k < 3; ++k)
            rgba[i * 4 + static_cast<size_t>(k)] =
                static_cast<unsigned char>(std::clamp(c[k] / a, 0.f, 1.f) * 255.f + 0.5f);
        rgba[i * 4 + 3] = 255;
    }
    if (!stbi_write_png(argv[2], WIDTH, HEIGHT, 4, rgba.data(), WIDTH * 4)) {
        std::fprintf(stderr, "difficulty_chart: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
