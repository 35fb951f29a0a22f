#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/core/FloatChars.h"
#include "game/app/ScreenshotStates.h"
#include "game/core/Const.h"

namespace fs = std::filesystem;

namespace {

struct Parser {
    std::span<const std::string_view> args;
    CommandLine& out;
    std::string& error;
    size_t i = 0;
    std::set<std::string, std::less<>> seen;
    std::optional<std::string_view> inlineValue;  // --name=value

    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    bool Value(std::string_view name, std::string_view& value) {
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return Fail(std::string(name) + " needs a value");
            value = args[++i];
        }
        if (value.empty()) return Fail(std::string(name) + " needs a value, not an empty one");
        return true;
    }

    bool ExistingDir(std::string_view name, fs::path& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        std::error_code ec;
        if (!fs::is_directory(v, ec))
            return Fail(std::string(name) + ": " + std::string(v) + " is not a folder");
        out = v;
        return true;
    }

    // A folder that exists or can be made: nothing else may sit under that name.
    bool DataDir(std::string_view name, fs::path& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        std::error_code ec;
        if (fs::exists(v, ec) && !fs::is_directory(v, ec))
            return Fail(std::string(name) + ": " + std::string(v) + " exists and is not a folder");
        out = v;
        return true;
    }

    bool InputFile(std::string_view name, fs::path& out) {
        std::string_view v;
        return Value(name, v) && ReadableFile(name, v, out);
    }

    bool ReadableFile(std::string_view name, std::string_view v, fs::path& out) {
        std::error_code ec;
        if (!fs::is_regular_file(v, ec)) return Fail(std::string(name) + ": no file " + std::string(v));
        if (!std::ifstream(fs::path(v))) return Fail(std::string(name) + ": cannot read " + std::string(v));
        out = v;
        return true;
    }

    // A file to write: its folder must exist and the name must not be a folder.
    bool OutputFile(std::string_view name, fs::path& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        fs::path p(v);
        std::error_code ec;
        if (fs::is_directory(p, ec)) return Fail(std::string(name) + ": " + std::string(v) + " is a folder");
        fs::path parent = p.parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec))
            return Fail(std::string(name) + ": no folder " + parent.string());
        out = std::move(p);
        return true;
    }

    bool Unsigned(std::string_view name, uint64_t& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        if (ec != std::errc() || ptr != v.data() + v.size())
            return Fail(std::string(name) + " needs a whole number from 0 to 18446744073709551615, not " +
                        std::string(v));
        return true;
    }

    bool Level(std::string_view name, int& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        if (ec != std::errc() || ptr != v.data() + v.size() || out < 1 || out > MAX_START_LEVEL)
            return Fail(std::string(name) + " needs a level from 1 to " + std::to_string(MAX_START_LEVEL) +
                        ", not " + std::string(v));
        return true;
    }

    // WIDTHxHEIGHT in pixels, each from MIN_SIZE to MAX_SIZE.
    bool Size(std::string_view name, int& w, int& h) {
        std::string_view v;
        if (!Value(name, v)) return false;
        size_t x = v.find('x');
        auto whole = [](std::string_view s, int& n) {
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            return ec == std::errc() && ptr == s.data() + s.size() && n >= MIN_SIZE && n <= MAX_SIZE;
        };
        if (x == std::string_view::npos || !whole(v.substr(0, x), w) || !whole(v.substr(x + 1), h))
            return Fail(std::string(name) + " needs WIDTHxHEIGHT, each from " + std::to_string(MIN_SIZE) +
                        " to " + std::to_string(MAX_SIZE) + ", not " + std::string(v));
        return true;
    }

    // L,T,R,B: four whole numbers of pixels, each from 0 to MAX_SIZE.
    bool SafeInsets(std::string_view name) {
        std::string_view v;
        if (!Value(name, v)) return false;
        int* parts[4] = {&out.safeLeft, &out.safeTop, &out.safeRight, &out.safeBottom};
        std::string_view rest = v;
        for (int k = 0; k < 4; ++k) {
            size_t comma = k < 3 ? rest.find(',') : rest.size();
            std::string_view s = rest.substr(0, comma);
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *parts[k]);
            if (comma == std::string_view::npos || s.empty() || ec != std::errc() ||
                ptr != s.data() + s.size() || *parts[k] < 0 || *parts[k] > MAX_SIZE)
                return Fail(std::string(name) + " needs L,T,R,B in pixels, each from 0 to " +
                            std::to_string(MAX_SIZE) + ", not " + std::string(v));
            rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view{};
        }
        out.hasSafeArea = true;
        return true;
    }

    bool Seconds(std::string_view name, double& out) {
        std::string_view v;
        if (!Value(name, v)) return false;
        auto [ptr, ec] = engine::DoubleFromChars(v.data(), v.data() + v.size(), out);
        if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(out) || out < MIN_DT ||
            out > MAX_DT)
            return Fail(std::string(name) + " needs seconds from 0.0001 to 1/3, not " + std::string(v));
        return true;
    }

    bool Option(std::string_view name) {
        if (name == "--help" || name == "-h") {
            out.help = true;
            return true;
        }
        if (name == "--headless") {
            out.headless = true;
            return true;
        }
        if (name == "--bench-render") {
            out.benchRender = true;
            return true;
        }
        if (name == "--data-dir") return DataDir(name, out.dataDir);
        if (name == "--assets") return ExistingDir(name, out.assetsDir);
        if (name == "--seed") {
            uint64_t s;
            if (!Unsigned(name, s)) return false;
            out.seed = s;
            return true;
        }
        if (name == "--dt") return out.dtGiven = true, Seconds(name, out.dt);
        if (name == "--script") return InputFile(name, out.scriptFile);
        if (name == "--trace") return OutputFile(name, out.traceFile);
        if (name == "--screenshot") return OutputFile(name, out.screenshotFile);
        if (name == "--record") return OutputFile(name, out.recordFile);
        if (name == "--start-level") return Level(name, out.startLevel);
        if (name == "--solve") return Level(name, out.solveLevel);
        if (name == "--out") return OutputFile(name, out.outFile);
        if (name == "--report") return OutputFile(name, out.reportFile);
        if (name == "--solve-seconds") {
            std::string_view v;
            if (!Value(name, v)) return false;
            auto [ptr, ec] = engine::DoubleFromChars(v.data(), v.data() + v.size(), out.solveSeconds);
            if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(out.solveSeconds) ||
                out.solveSeconds <= 0 || out.solveSeconds > MAX_SOLVE_SECONDS)
                return Fail("--solve-seconds needs seconds above 0 and at most 3600, not " + std::string(v));
            return true;
        }
        if (name == "--solve-megabytes") {
            std::string_view v;
            if (!Value(name, v)) return false;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out.solveMegabytes);
            if (ec != std::errc() || ptr != v.data() + v.size() || out.solveMegabytes < MIN_SOLVE_MEGABYTES ||
                out.solveMegabytes > MAX_SOLVE_MEGABYTES)
                return Fail("--solve-megabytes needs a whole number from 64 to 65536, not " + std::string(v));
            return true;
        }
        if (name == "--size") return Size(name, out.width, out.height);
        if (name == "--stage") {
            std::string_view v;
            if (!Value(name, v)) return false;
            // A stage file (a designer's draft) unless it reads as a benchmark's stage number.
            bool number = !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
            std::error_code fileError;
            if (v != "all" && !number && fs::is_regular_file(v, fileError))
                return ReadableFile(name, v, out.stageFile);
            if (v == "all") {
                out.benchStage = BENCH_ALL_STAGES;
                return true;
            }
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out.benchStage);
            if (ec != std::errc() || ptr != v.data() + v.size() || out.benchStage < 1 ||
                out.benchStage > Const::TOTAL_LEVEL)
                return Fail("--stage needs a stage from 1 to " + std::to_string(Const::TOTAL_LEVEL) +
                            " or all (with --bench-render) or a stage file, not " + std::string(v));
            return true;
        }
        if (name == "--render-scale") {
            std::string_view v;
            if (!Value(name, v)) return false;
            if (v != "100" && v != "75" && v != "50" && v != "all")
                return Fail("--render-scale takes 100, 75, 50 or all, not " + std::string(v));
            out.benchRenderScale = v == "all" ? BENCH_ALL_SCALES : v == "100" ? 100 : v == "75" ? 75 : 50;
            return true;
        }
        if (name == "--framing-report") return OutputFile(name, out.framingReport);
        if (name == "--safe-area") return SafeInsets(name);
        if (name == "--layout-report") return OutputFile(name, out.layoutReport);
        if (name == "--render") {
            std::string_view v;
            if (!Value(name, v)) return false;
            if (v != "offscreen") return Fail("--render takes offscreen, not " + std::string(v));
            out.renderOffscreen = true;
            return true;
        }
        if (name == "--state") {
            std::string_view v;
            if (!Value(name, v)) return false;
            if (!FindScreenshotState(v))
                return Fail("--state: no state " + std::string(v) + " (known: " + ScreenshotStateNames() +
                            ")");
            out.state = v;
            return true;
        }
        return Fail("unknown option " + std::string(name));
    }

    bool Run() {
        for (i = 0; i < args.size(); ++i) {
            std::string_view a = args[i];
            if (a.size() < 2 || a[0] != '-') return Fail("unexpected argument " + std::string(a));
            std::string_view name = a;
            inlineValue.reset();
            if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
            }
            if (!seen.insert(std::string(name)).second) return Fail(std::string(name) + " given twice");
            bool flag = name == "--help" || name == "-h" || name == "--headless" || name == "--bench-render";
            if (flag && inlineValue) return Fail(std::string(name) + " takes no value");
            if (!Option(name)) return false;
        }
        return Combinations();
    }

    bool Combinations() {
        if (out.help) return true;
        if (out.solveLevel > 0) {
            if (!out.scriptFile.empty() || !out.screenshotFile.empty() || !out.recordFile.empty() ||
                out.benchRender || out.startLevel > 0)
                return Fail(
                    "--solve runs alone; leave out --script, --screenshot, --record, --bench-render "
                    "and --start-level");
            return true;
        }
        bool solving = seen.contains("--out") || seen.contains("--report") ||
                       seen.contains("--solve-seconds") || seen.contains("--solve-megabytes");
        if (solving) return Fail("--out, --report, --solve-seconds and --solve-megabytes need --solve N");
        if (!out.stageFile.empty() && out.scriptFile.empty() && out.recordFile.empty() && out.headless)
            return Fail("--stage with --headless needs --script FILE");
        if (!out.state.empty() && out.screenshotFile.empty()) return Fail("--state needs --screenshot");
        if (!out.screenshotFile.empty() && !out.scriptFile.empty())
            return Fail("--screenshot runs its own script; leave out --script");
        if (!out.recordFile.empty() && out.headless)
            return Fail("--record needs the window; leave out --headless");
        if (!out.recordFile.empty() && !out.scriptFile.empty())
            return Fail("--record records a player, not a script; leave out --script");
        if (out.headless && out.scriptFile.empty() && out.screenshotFile.empty() && !out.benchRender)
            return Fail("--headless needs --script FILE (or --screenshot FILE)");
        if (out.width > 0 && out.headless && !out.renderOffscreen && out.screenshotFile.empty() &&
            out.framingReport.empty())
            return Fail("--size sizes a window or an offscreen picture; add --render offscreen");
        if (!out.layoutReport.empty() && out.screenshotFile.empty())
            return Fail("--layout-report describes a --screenshot; add --screenshot FILE");
        if (!out.framingReport.empty() && !out.headless)
            return Fail("--framing-report measures a headless script; add --headless and --script");
        if (out.benchRender &&
            (!out.scriptFile.empty() || !out.screenshotFile.empty() || !out.recordFile.empty()))
            return Fail("--bench-render runs alone; leave out --script, --screenshot and --record");
        if (out.benchStage != 0 && !out.benchRender)
            return Fail("--stage needs --bench-render (or a stage file)");
        if (!out.stageFile.empty() && out.benchRender)
            return Fail("--bench-render --stage takes a stage number, not a file");
        if (out.benchRenderScale != 0 && out.benchStage == 0)
            return Fail("--render-scale needs --bench-render --stage");
        return true;
    }
};

}  // namespace

bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& out, std::string& error) {
    out = CommandLine{};
    Parser p{args, out, error, 0, {}, {}};
    return p.Run();
}

std::string CommandLineUsage() {
    return "usage: tiptoe [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--dt SECONDS]\n"
           "              [--script FILE] [--trace FILE] [--render offscreen] [--start-level N]\n"
           "              [--screenshot FILE [--state NAME]] [--size WxH] [--record FILE]\n"
           "              [--bench-render [--stage N|all] [--render-scale PERCENT|all]]\n"
           "              [--framing-report FILE] [--safe-area L,T,R,B] [--layout-report FILE]\n"
           "              [--stage FILE.json]\n"
           "       tiptoe --solve N [--stage FILE.json] [--out FILE.script] [--report FILE.json]\n"
           "              [--solve-seconds S] [--solve-megabytes M] [--seed N]\n"
           "\n"
           "  --headless          no window, no GPU, no sound card; fixed frame steps, as fast as possible\n"
           "  --data-dir DIR      where the saved game lives (headless default: memory only)\n"
           "  --assets DIR        the asset folder (default: beside the executable)\n"
           "  --seed N            seed of every random draw\n"
           "  --dt SECONDS        real time per headless frame (default 1/60, 0.0001 to 1/3);\n"
           "                      with --script in a window, every frame steps by it too\n"
           "  --script FILE       run a script (docs/scripting.md); exit 0 at its end, 1 on an error\n"
           "  --trace FILE        write the event trace (JSON lines)\n"
           "  --render offscreen  draw headless frames offscreen, so screenshots work\n"
           "  --start-level N     start as a returning player at level N\n"
           "  --screenshot FILE   render one frame of --state NAME offscreen to FILE (PNG) and exit\n"
           "  --size WxH          the window's or offscreen picture's size in pixels (1080x1920, 1280x720)\n"
           "  --record FILE       write what the player does as a script\n"
           "  --bench-render      measure the renderer on a stage-like frame\n"
           "  --stage N|all       with --bench-render: stage N's play frame as the game draws it (or every\n"
           "                      stage), beside the floor of a clear and swap of the same size\n"
           "  --render-scale P    with --stage: the render resolution, 100, 75 or 50 % (default 100), or\n"
           "                      all: the three alternated in one run, each against 100 %\n"
           "  --framing-report F  headless: write what the play camera showed at its worst moments (JSON)\n"
           "  --safe-area L,T,R,B insets of the screen's safe area in pixels (a phone's notch and corners)\n"
           "  --layout-report F   with --screenshot: write the shown screens' element rectangles (JSON)\n"
           "  --stage FILE.json   play this stage file (a draft outside the assets) as the level's stage\n"
           "                      (--start-level or --solve names the level it stands for)\n"
           "  --solve N           search for a way to win level N, prove it by replay, measure its "
           "difficulty\n"
           "  --out FILE          --solve: write the winning script there\n"
           "  --report FILE       --solve: write the verdict and the difficulty there (JSON)\n"
           "  --solve-seconds S   --solve: wall-clock limit (default 120)\n"
           "  --solve-megabytes M --solve: memory budget of each search process (default 1024)\n"
           "\n"
           "Exit codes: 0 done (--solve: won and proven), 1 script error (the line is on stderr),\n"
           "2 bad arguments or a malformed stage file, 3 no window could be opened (no display,\n"
           "or one that cannot be reached; the message says how to run without one),\n"
           "4 --solve found no win (the reason is on stderr).\n";
}
