// Reads what the mixer put out during a session (SDL's disk driver: 16-bit
// interleaved stereo at 44.1 kHz) and the session's trace, and reports for each
// moment of it the peak and RMS level and the clipped samples (at full scale).
// Exit code 1 when any sample clipped, 2 on bad input.
//
//   tiptoe_sound_check RAW TRACE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr double RATE = 44100;

struct Moment {
    const char* name;
    const char* from;  // "ev path" of the event that starts it (the first after the previous moment's start)
    const char* to;    // the event that ends it, or "" for `seconds` after the start
    double seconds;
};

// The session script's moments, in order.
const Moment MOMENTS[] = {
    {"menu: the music alone", "active Canvas/MainMenu", "click Canvas/MainMenu/Play", 0},
    {"stage 1 in play, two coins picked up", "active Canvas/Gameplay", "active Canvas/Win", 0},
    {"win screen: fanfare and confetti", "active Canvas/Win", "click Canvas/Win/Continue", 0},
    {"win coin flight (six coins)", "click Canvas/Win/Continue", "", 1.6},
    {"stage 2 in play, caught", "active Canvas/Gameplay", "active Canvas/Lose", 0},
    {"lose screen", "active Canvas/Lose", "click Canvas/Lose/Continue", 0},
    {"lose coin flight (six coins)", "click Canvas/Lose/Continue", "", 1.6},
    {"shop: next and buy", "click Canvas/Shop/Next", "", 2.0},
};

double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -120;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tiptoe_sound_check RAW TRACE\n");
        return 2;
    }
    std::ifstream raw(argv[1], std::ios::binary);
    std::vector<int16_t> s((std::istreambuf_iterator<char>(raw)), {});
    raw.clear();
    raw.seekg(0, std::ios::end);
    s.resize(static_cast<size_t>(raw.tellg()) / 2);
    raw.seekg(0);
    raw.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    if (s.empty()) {
        std::fprintf(stderr, "%s: no samples\n", argv[1]);
        return 2;
    }
    // (time, "ev path") of the trace's events; the recording starts when the device opens.
    std::vector<std::pair<double, std::string>> events;
    double opened = -1;
    std::ifstream trace(argv[2]);
    for (std::string line; std::getline(trace, line);) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || !e.contains("ev")) continue;
        const std::string ev = e["ev"];
        if (ev == "log" && e.value("text", "").starts_with("sound device open")) opened = e["rt"];
        if ((ev == "active" && e.value("value", false)) || ev == "click")
            events.push_back({e["rt"], ev + " " + e.value("path", "")});
    }
    if (opened < 0) {
        std::fprintf(stderr, "%s: the sound device never opened\n", argv[2]);
        return 2;
    }
    auto stats = [&](double from, double to, const char* name) {
        size_t a = std::min(s.size(), size_t(std::max(0.0, from - opened) * RATE) * 2);
        size_t b = std::min(s.size(), size_t(std::max(0.0, to - opened) * RATE) * 2);
        int peak = 0;
        long clipped = 0;
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            int v = std::abs(int(s[i]));
            peak = std::max(peak, v);
            clipped += v >= 32767;
            sum += double(s[i]) * s[i];
        }
        double rms = b > a ? std::sqrt(sum / double(b - a)) : 0;
        std::printf("| %s | %.1f s | %.1f dBFS | %.1f dBFS | %ld |\n", name, (b - a) / 2 / RATE,
                    Db(peak / 32768.0), Db(rms / 32768.0), clipped);
        return clipped;
    };
    std::printf("| moment | length | peak | RMS | clipped samples |\n|---|---|---|---|---|\n");
    size_t at = 0;
    for (const Moment& m : MOMENTS) {
        auto find = [&](const char* what, size_t from) {
            for (size_t i = from; i < events.size(); ++i)
                if (events[i].second == what) return i;
            return events.size();
        };
        size_t start = find(m.from, at);
        if (start == events.size()) {
            std::fprintf(stderr, "no \"%s\" for %s\n", m.from, m.name);
            return 2;
        }
        double end = events[start].first + m.seconds;
        if (*m.to) {
            size_t stop = find(m.to, start + 1);
            if (stop == events.size()) {
                std::fprintf(stderr, "no \"%s\" to end %s\n", m.to, m.name);
                return 2;
            }
            end = events[stop].first;
        }
        stats(events[start].first, end, m.name);
        at = start + 1;
    }
    long clipped = stats(opened, opened + double(s.size()) / 2 / RATE, "the whole session");
    if (clipped > 0) std::fprintf(stderr, "%ld clipped samples\n", clipped);
    return clipped > 0 ? 1 : 0;
}
