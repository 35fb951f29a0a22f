// The window build's start: from launching the game to its first frame on
// screen (the loading screen), and what it takes once the menu is up and in the
// busiest stage's play: private dirty memory, the heap in use (as the game logs
// them), and the resident size beside them.
// Needs a display (DISPLAY, e.g. under Xvfb); without one it reports an error.
//   xvfb-run -s "-screen 0 1280x1024x24" build/cmake-bench/window_start_bench
// Each launch uses a fresh data folder, as a first-time player's does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path GameExecutable() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tiptoe";
}

struct Launch {
    pid_t pid = -1;
    int out = -1;  // the game's stderr
    fs::path data, trace;
    Clock::time_point started;
};

// With a trace the game's log goes there instead of stderr. A first run, when
// `firstRun`: the GL driver's shader cache starts empty too.
// The stage with the most guards.
constexpr const char* BUSIEST_STAGE = "25";

// With `playScript`, the game goes from the menu into play.
Launch Start(int run, bool traced, bool firstRun = false, const std::string& playScript = "") {
    Launch l;
    fs::path base =
        fs::temp_directory_path() / ("tiptoe-start-" + std::to_string(getpid()) + "-" + std::to_string(run));
    fs::remove_all(base);
    fs::create_directories(base);
    l.data = base / "data";
    l.trace = base / "trace.jsonl";
    int fds[2];
    if (pipe(fds) != 0) return l;
    std::string exe = GameExecutable().string(), data = l.data.string(), trace = l.trace.string();
    l.started = Clock::now();
    l.pid = fork();
    if (l.pid == 0) {
        if (firstRun) setenv("MESA_SHADER_CACHE_DIR", (base / "shader-cache").c_str(), 1);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        if (traced && !playScript.empty())
            execl(exe.c_str(), exe.c_str(), "--data-dir", data.c_str(), "--trace", trace.c_str(),
                  "--start-level", BUSIEST_STAGE, "--script", playScript.c_str(), nullptr);
        else if (traced)
            execl(exe.c_str(), exe.c_str(), "--data-dir", data.c_str(), "--trace", trace.c_str(), nullptr);
        else
            execl(exe.c_str(), exe.c_str(), "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    l.out = fds[0];
    return l;
}

// Reads the game's stderr until `text` shows; false after `seconds`.
bool WaitForLine(Launch& l, const std::string& text, double seconds) {
    std::string seen;
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        pollfd p{l.out, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        ssize_t n = read(l.out, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<size_t>(n));
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

bool WaitForTrace(const Launch& l, const std::string& text, double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        std::ifstream in(l.trace);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (all.find(text) != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The megabytes after `key` in the game's "memory ..." log line `line` of the trace.
double LoggedMb(const std::string& trace, const std::string& line, const std::string& key) {
    size_t at = trace.find(line);
    if (at == std::string::npos) return -1;
    size_t k = trace.find(key, at);
    return k == std::string::npos ? -1 : std::atof(trace.c_str() + k + key.size());
}

// Waits for the game's "memory ..." line and reports its figures and the resident size.
bool ReportMemory(benchmark::State& state, Launch& l, const std::string& line) {
    if (!WaitForTrace(l, line, 20)) return false;
    std::ifstream in(l.trace);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    state.counters["private_dirty_mb"] = LoggedMb(all, line, "private dirty ");
    state.counters["heap_in_use_mb"] = LoggedMb(all, line, "heap in use ");
    state.counters["logged_resident_mb"] = LoggedMb(all, line, "resident ");
    state.counters["resident_mb"] = static_cast<double>(ResidentKb(l.pid)) / 1024.0;
    return true;
}

void Stop(Launch& l) {
    if (l.pid > 0) {
        kill(l.pid, SIGKILL);
        waitpid(l.pid, nullptr, 0);
    }
    if (l.out >= 0) close(l.out);
    fs::remove_all(l.data.parent_path());
}

bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return false;
}

void BM_WindowFirstFrame(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    int run = 0;
    double worst = 0;
    for (auto _ : state) {
        Launch l = Start(run++, false);
        bool ok = WaitForLine(l, "first frame on screen", 10);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - l.started).count();
        Stop(l);
        if (!ok) {
            state.SkipWithError("the game showed no frame");
            return;
        }
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["worst_ms"] = worst;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WindowMenuResident(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    int run = 100;
    for (auto _ : state) {
        Launch l = Start(run++, true, state.range(0) != 0);
        // Logged 2 s after the menu opens, once the release after its first frames is done.
        bool ok = ReportMemory(state, l, "memory at the menu: ");
        Stop(l);
        if (!ok) {
            state.SkipWithError("the menu never came");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowMenuResident)
    ->ArgName("first_run")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_WindowPlayResident(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    fs::path script = fs::temp_directory_path() / ("tiptoe-play-" + std::to_string(getpid()) + ".script");
    {
        std::ofstream out(script);
        out << "wait-until active path=Canvas/MainMenu value=true timeout 20\nwait 2.5\n"
               "tap Canvas/MainMenu/Play\nwait-until active path=Canvas/Gameplay value=true timeout 10\n"
               "wait 4\n";
    }
    int run = 200;
    for (auto _ : state) {
        Launch l = Start(run++, true, false, script.string());
        bool ok = ReportMemory(state, l, "memory in play: ");  // 2 s into the play
        Stop(l);
        if (!ok) {
            state.SkipWithError("the play never came");
            break;
        }
    }
    fs::remove(script);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowPlayResident)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
