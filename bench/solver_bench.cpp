// The stage solver on the real game (docs/solver.md), one stage per benchmark,
// each a whole `tiptoe --solve N` (search, proof by replay, difficulty) as a
// child process. Counters from the solver's report: the search's wall time, the
// simulated seconds of game it ran per wall second, the most memory any of its
// processes held. Items are simulated frames, so items/s is frames a second.
//
//   taskset -c 14 build/cmake-bench/solver_bench --benchmark_filter='BM_SolveStage/(8|23|25)/'
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

fs::path Game() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tiptoe";
}

void BM_SolveStage(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    fs::path report =
        fs::temp_directory_path() / ("tiptoe-solve-bench-" + std::to_string(getpid()) + ".json");
    double search = 0, simulated = 0, megabytes = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execl(Game().c_str(), "tiptoe", "--solve", std::to_string(level).c_str(), "--report",
                  report.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the stage was not solved");
            return;
        }
        std::ifstream in(report);
        nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        search = r.value("searchSeconds", 0.0);
        simulated = r.value("simulatedPerWallSecond", 0.0);
        megabytes = r.value("peakResidentMegabytes", 0.0);
        frames += static_cast<int64_t>(r.value("simulatedSeconds", 0.0) * 60);
    }
    fs::remove(report);
    state.counters["search_s"] = search;
    state.counters["sim_s_per_wall_s"] = simulated;
    state.counters["peak_MB"] = megabytes;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_SolveStage)->DenseRange(1, 25)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
