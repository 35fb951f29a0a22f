#pragma once
// The command line of the game executable (docs/scripting.md):
//
//   tiptoe [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--dt SECONDS]
//          [--script FILE] [--trace FILE] [--render offscreen] [--start-level N]
//          [--screenshot FILE [--state NAME]] [--size WxH] [--record FILE]
//          [--bench-render [--stage N|all] [--render-scale PERCENT]]
//          [--framing-report FILE] [--safe-area L,T,R,B] [--layout-report FILE]
//          [--stage FILE.json]
//   tiptoe --solve N [--stage FILE.json] [--out FILE.script] [--report FILE.json]
//          [--solve-seconds S] [--solve-megabytes M] [--seed N] [--assets DIR]
//
// Every value is checked here, before anything starts: a bad one is exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CommandLine {
    bool headless = false;
    std::filesystem::path dataDir;    // empty: the default folder (memory only when headless)
    std::filesystem::path assetsDir;  // empty: beside the executable
    std::optional<uint64_t> seed;
    double dt = 1.0 / 60.0;  // real seconds per frame when headless
    bool dtGiven = false;    // --dt given: a scripted window run steps by it too
    std::filesystem::path scriptFile;
    std::filesystem::path traceFile;
    bool renderOffscreen = false;
    int startLevel = 0;  // 0: start as the saved record says
    std::filesystem::path screenshotFile;
    std::string state;  // --state, for --screenshot
    int width = 0;      // --size: the window's (or offscreen surface's) size; 0: the default
    int height = 0;
    std::filesystem::path recordFile;
    bool benchRender = false;
    int benchStage = 0;                   // --stage: 0 the renderer's own frame, BENCH_ALL_STAGES every stage
    int benchRenderScale = 0;             // --render-scale: 100, 75, 50 or BENCH_ALL_SCALES; 0: 100
    std::filesystem::path framingReport;  // --framing-report: what the play camera showed (FramingProbe)
    std::filesystem::path layoutReport;   // --layout-report: the UI's rectangles after --screenshot
    bool hasSafeArea = false;             // --safe-area: insets from the screen's edges, pixels
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    bool help = false;
    // --stage: a stage file outside the assets played (or solved) as the level's stage.
    std::filesystem::path stageFile;
    // --solve N: search for a way to win level N (docs/solver.md); 0: no solving.
    int solveLevel = 0;
    std::filesystem::path outFile;     // --out: the winning script
    std::filesystem::path reportFile;  // --report: verdict and difficulty as JSON
    double solveSeconds = 120;         // --solve-seconds: wall-clock limit (the search has a work budget too)
    int solveMegabytes = 1024;         // --solve-megabytes: memory budget of each search process
};

// Budgets the solver accepts.
inline constexpr double MAX_SOLVE_SECONDS = 3600;
inline constexpr int MIN_SOLVE_MEGABYTES = 64;
inline constexpr int MAX_SOLVE_MEGABYTES = 65536;

// The longest frame step the engine takes (it clamps longer frames to this).
inline constexpr double MAX_DT = 1.0 / 3.0;
// A tenth of a millisecond: below that a script's waits would take millions of
// frames (a 10 s wait at 1e-9 never ends).
inline constexpr double MIN_DT = 1e-4;
inline constexpr int MAX_START_LEVEL = 1000000;
inline constexpr int MIN_SIZE = 64;
inline constexpr int MAX_SIZE = 8192;
inline constexpr int BENCH_ALL_STAGES = -1;
inline constexpr int BENCH_ALL_SCALES = -1;  // the three scales alternated in one run

// Reads argv[1..]. False with a one-line reason in `error` on a bad argument.
bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& out, std::string& error);
std::string CommandLineUsage();
