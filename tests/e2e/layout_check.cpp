// Reads a `--layout-report` and fails when two elements of a shown screen
// overlap, or one leaves the safe area. Full-screen backgrounds (at least 90 %
// of the screen each way) and markers smaller than MARKER pixels (particle
// emitters) are not elements a player reads. Exit code 1 with one line per
// fault, 2 on bad input.
//
//   tiptoe_layout_check REPORT
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr float MARKER = 24;  // px
constexpr float SLACK = 2;    // px of touching allowed

struct Box {
    std::string name;
    float x, y, w, h;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiptoe_layout_check REPORT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("screens")) {
        std::fprintf(stderr, "%s: not a layout report\n", argv[1]);
        return 2;
    }
    const float sw = j["screen"][0], sh = j["screen"][1];
    const float sx = j["safe"][0], sy = j["safe"][1], sx1 = sx + float(j["safe"][2]),
                sy1 = sy + float(j["safe"][3]);
    int faults = 0;
    for (const auto& screen : j["screens"]) {
        const std::string sname = screen["name"];
        std::vector<Box> boxes;
        for (const auto& e : screen["elements"]) {
            Box b{e["name"], e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]};
            if (b.w >= 0.9f * sw && b.h >= 0.9f * sh) continue;  // a background
            if (b.w < MARKER || b.h < MARKER) continue;
            boxes.push_back(b);
        }
        for (const Box& b : boxes)
            if (b.x < sx - SLACK || b.y < sy - SLACK || b.x + b.w > sx1 + SLACK || b.y + b.h > sy1 + SLACK) {
                std::printf("%s/%s leaves the safe area: [%.0f, %.0f, %.0f, %.0f]\n", sname.c_str(),
                            b.name.c_str(), b.x, b.y, b.w, b.h);
                ++faults;
            }
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t c = a + 1; c < boxes.size(); ++c) {
                const Box &p = boxes[a], &q = boxes[c];
                const float ox = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
                const float oy = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
                if (ox > SLACK && oy > SLACK) {
                    std::printf("%s/%s overlaps %s/%s by %.0f x %.0f px\n", sname.c_str(), p.name.c_str(),
                                sname.c_str(), q.name.c_str(), ox, oy);
                    ++faults;
                }
            }
    }
    return faults ? 1 : 0;
}
