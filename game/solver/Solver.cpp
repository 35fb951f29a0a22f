// `tiptoe --solve N`: the stage solver's command (docs/solver.md).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/time/Engine.h"
#include "game/app/App.h"
#include "game/core/Const.h"
#include "game/gameplay/PlayerController.h"
#include "game/solver/ConeTimeline.h"
#include "game/solver/Difficulty.h"
#include "game/solver/LiveRun.h"
#include "game/solver/StageSearch.h"

using engine::Vec2;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// From the boot to play, as every winning script starts: the guards move from
// the stage's load, so the clock of the walk is counted from there.
constexpr const char* PRELUDE =
    "wait-until load path~=Prefabs/Stages/Stage found=true timeout 10\n"
    "wait 1\n"
    "wait-until active path=Canvas/MainMenu value=true timeout 10\n"
    "tap Canvas/MainMenu/Play\n"
    "wait-until active path=Canvas/Gameplay value=true timeout 5\n";
constexpr const char* EPILOGUE = "wait-until active path=Canvas/Win value=true timeout 5\n";
// Share of the budget the first win may use; the rest measures it.
constexpr double SEARCH_SHARE = 0.7;
// The search's work budget (SearchWork units: a frame of the game is 40, a step of
// the planner 1). About 40 s of one core here; the hardest stage takes a fifth.
constexpr long long SEARCH_WORK = 40'000'000;
// The count of ways may search this share of the work the win took, at least the
// first and at most the second figure.
constexpr double WAYS_SHARE = 1.0;
constexpr long long WAYS_MIN_WORK = 1'000'000;
constexpr long long WAYS_MAX_WORK = 2'500'000;
constexpr double SLACK_STEPS[] = {0.1, 0.2, 0.3, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

double Seconds(SolveClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool RunPrelude(SolverSession& s) {
    engine::Script script;
    engine::ScriptError error;
    if (!engine::ParseScript(PRELUDE, script, error)) return false;
    engine::ScriptRunner runner(std::move(script), s.host, s.engine);
    s.recorder.SetListener([&runner](const engine::TraceRecorder::Event& e) { runner.OnEvent(e); });
    for (;;) {
        runner.BeforeFrame();
        if (runner.done()) break;
        if (!s.frame()) break;
    }
    s.recorder.SetListener(nullptr);
    return runner.done() && !runner.failed();
}

std::string ArgsLine(const SolverSession& s) {
    std::string args = "--start-level " + std::to_string(s.options.solveLevel);
    if (s.seed != DEFAULT_HEADLESS_SEED) args += " --seed " + std::to_string(s.seed);
    if (!s.options.stageFile.empty()) args += " --stage " + fs::absolute(s.options.stageFile).string();
    return args;
}

std::string ScriptText(const SolverSession& s, const json& found, const std::vector<ScriptStep>& steps) {
    std::string order;
    for (const json& o : found["order"]) order += (order.empty() ? "" : ", then ") + o.get<std::string>();
    std::string text = "# Level " + std::to_string(s.options.solveLevel) +
                       " won as the solver found it: " + order + ".\n# Written by `tiptoe --solve " +
                       std::to_string(s.options.solveLevel) + "`; solve again rather than edit.\n";
    text += "# args: " + ArgsLine(s) + "\n";
    text += "# expect: {\"ev\":\"active\",\"path\":\"Canvas/Gameplay\",\"value\":true}\n";
    text += "# expect: {\"ev\":\"active\",\"path\":\"Canvas/Win\",\"value\":true}\n";
    text += "# expect-none: {\"ev\":\"active\",\"path\":\"Canvas/Lose\",\"value\":true}\n";
    text += "# expect-none: {\"ev\":\"log\",\"level\":\"error\"}\n";
    text += PRELUDE;
    text += StepsText(steps, s.options.dt);
    text += EPILOGUE;
    return text;
}

// Replays the script in a fresh process through `--headless --script` with a
// fresh data folder; true when the trace shows the win and no loss.
bool ProveByReplay(const SolverSession& s, const fs::path& script, SolveClock::time_point deadline,
                   std::string& why) {
    std::error_code ec;
    char pattern[] = "/tmp/tiptoe-solve-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "no folder for the replay";
        return false;
    }
    fs::path dir = pattern;
    fs::path trace = dir / "trace.jsonl";
    std::vector<std::string> args = {"tiptoe",        "--headless",
                                     "--script",      fs::absolute(script).string(),
                                     "--data-dir",    (dir / "data").string(),
                                     "--trace",       trace.string(),
                                     "--seed",        std::to_string(s.seed),
                                     "--start-level", std::to_string(s.options.solveLevel)};
    if (!s.options.assetsDir.empty()) args.insert(args.end(), {"--assets", s.options.assetsDir.string()});
    if (!s.options.stageFile.empty())
        args.insert(args.end(), {"--stage", fs::absolute(s.options.stageFile).string()});
    if (s.options.dt != 1.0 / 60.0) {
        char dt[40];
        std::snprintf(dt, sizeof dt, "%.17g", s.options.dt);
        args.insert(args.end(), {"--dt", dt});
    }
    pid_t pid = SpawnGame(std::move(args), (dir / "stderr.txt").string());
    int spawned = pid > 0 ? 0 : -1;
    bool won = false, lost = false;
    int status = 0;
    bool late = false;
    if (spawned == 0) {
        // The replay ends by itself (its waits have timeouts); past the solve's limit it is stopped.
        for (;;) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR)) break;
            if (SolveClock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                late = true;
                break;
            }
            usleep(2000);
        }
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("ev", "") != "active" || !e.value("value", false)) continue;
            if (e.value("path", "") == "Canvas/Win") won = true;
            if (e.value("path", "") == "Canvas/Lose") lost = true;
        }
    }
    if (spawned != 0)
        why = "the replay could not be started";
    else if (late)
        why = "the replay ran past the time limit";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        why = "the replay ended with a script error";
    else if (lost)
        why = "the replay was seen";
    else if (!won)
        why = "the replay did not reach the win";
    fs::remove_all(dir, ec);
    return why.empty() && won && !lost;
}

struct RunRecord {
    std::vector<Vec2> player;                  // per frame of play
    std::vector<std::vector<ConePose>> cones;  // per frame of play
    bool won = false;
    int frames = 0;
};

// The winning run once more, in a copy, measured frame by frame.
void MeasureMargins(LiveRun& run, const std::vector<ScriptStep>& steps, const SearchBudget& b, Difficulty& d,
                    std::string& closest) {
    auto bytes = RunInCopy(
        [&] {
            RunRecord rec;
            float radius = 0.3f;
            if (PlayerController* p = PlayerController::OfStage())
                if (auto* body = p->GetComponent<engine::CapsuleCollider>()) radius = body->radius;
            auto sample = [&] {
                rec.player.push_back(PlayerSpot());
                rec.cones.emplace_back();
                RecordPoses(rec.cones.back());
            };
            sample();
            run.Replay(steps, [&] {
                if (PlayEnded()) return false;
                sample();
                return true;
            });
            // Closest in time: how far off in time a cone's pose would have seen the spot.
            const int n = static_cast<int>(rec.player.size());
            const int capFrames = static_cast<int>(Difficulty::MARGIN_CAP_SECONDS / run.frameSeconds());
            int bestFrames = capFrames;
            double bestMetres = Difficulty::MARGIN_CAP_METRES;
            std::string where;
            for (int f = 0; f < n; f += 3) {
                Vec2 p = rec.player[static_cast<size_t>(f)];
                size_t cones = rec.cones[static_cast<size_t>(f)].size();
                for (size_t c = 0; c < cones; ++c) {
                    for (int delta = 0; delta < bestFrames; delta += 3) {
                        bool seen = false;
                        for (int sign : {-1, 1}) {
                            int g = std::clamp(f + sign * delta, 0, n - 1);
                            if (c < rec.cones[static_cast<size_t>(g)].size() &&
                                Sees(rec.cones[static_cast<size_t>(g)][c], p, radius))
                                seen = true;
                        }
                        if (seen) {
                            bestFrames = delta;
                            where = PlaceText(p);
                            break;
                        }
                    }
                    if (f % 6 != 0) continue;
                    const ConePose& pose = rec.cones[static_cast<size_t>(f)][c];
                    if (glm::length(Vec2(pose.eye.x, pose.eye.z) - p) > pose.radius + radius + bestMetres)
                        continue;
                    for (double rho = 0; rho < bestMetres; rho += 0.05) {
                        bool seen = false;
                        for (int k = 0; k < 24 && !seen; ++k) {
                            double a = k * 2 * 3.14159265358979 / 24;
                            Vec2 q = p + Vec2(static_cast<float>(std::sin(a) * rho),
                                              static_cast<float>(std::cos(a) * rho));
                            seen = Sees(pose, q, radius);
                            if (rho == 0) break;
                        }
                        if (seen) {
                            bestMetres = rho;
                            break;
                        }
                    }
                }
            }
            json r = {{"seconds", bestFrames * run.frameSeconds()},
                      {"metres", bestMetres},
                      {"where", where},
                      {"frames", n}};
            return r.dump();
        },
        b.copies);
    if (!bytes) return;
    json r = json::parse(*bytes, nullptr, false);
    if (r.is_discarded()) return;
    d.marginSeconds = r["seconds"].get<double>();
    d.marginMetres = r["metres"].get<double>();
    closest = r["where"].get<std::string>();
}

// The longest delay of the whole walk (from the list) up to which every delay still wins.
double MeasureSlack(LiveRun& run, const std::vector<ScriptStep>& steps, const SearchBudget& b) {
    double slack = 0;
    for (double delay : SLACK_STEPS) {
        if (SolveClock::now() > b.deadline) break;
        auto bytes = RunInCopy(
            [&] {
                run.Stop();
                int frames = static_cast<int>(std::lround(delay / run.frameSeconds()));
                for (int f = 0; f < frames && !PlayEnded(); ++f) run.Frame();
                bool won = false;
                run.Replay(steps, [&] {
                    if (!PlayEnded()) return true;
                    won = SeeingCone() < 0;
                    return false;
                });
                return std::string(won ? "1" : "0");
            },
            b.copies);
        if (!bytes || *bytes != "1") break;
        slack = delay;
    }
    return slack;
}

void WriteReport(const fs::path& file, const json& report) {
    if (file.empty()) return;
    std::ofstream out(file);
    out << report.dump(2) << "\n";
}

}  // namespace

int RunSolver(SolverSession& s) {
    const auto start = SolveClock::now();
    const CommandLine& o = s.options;
    json report = {{"level", o.solveLevel}, {"seed", s.seed}};
    if (!o.stageFile.empty()) report["stageFile"] = o.stageFile.string();
    // A stage that does not load: the loader has said why (file and place).
    if (o.stageFile.empty() && o.solveLevel <= Const::TOTAL_LEVEL) {
        std::string path = std::string(Const::STAGE_PATH) + std::to_string(o.solveLevel);
        if (!engine::AssetStore::Load<engine::ObjectTemplate>(path)) {
            std::fprintf(stderr, "tiptoe: the stage %s does not load (the warning above says why)\n",
                         path.c_str());
            return EXIT_BAD_ARGUMENTS;
        }
    }
    engine::Log::SetStderrEnabled(false);
    if (!RunPrelude(s)) {
        engine::Log::SetStderrEnabled(true);
        std::fprintf(stderr, "tiptoe: level %d did not come to play\n", o.solveLevel);
        return EXIT_BAD_ARGUMENTS;
    }
    LiveRun run(s);
    SearchBudget budget;
    budget.deadline = start + std::chrono::duration_cast<SolveClock::duration>(
                                  std::chrono::duration<double>(o.solveSeconds * SEARCH_SHARE));
    budget.copies.deadline = start + std::chrono::duration_cast<SolveClock::duration>(
                                         std::chrono::duration<double>(o.solveSeconds));
    budget.workLimit = SearchWork() + SEARCH_WORK;
    const long long workAtStart = SearchWork();
    budget.copies.addressSpaceBytes =
        AddressSpaceBytes() + static_cast<size_t>(o.solveMegabytes) * (1u << 20);

    json found = SearchFrom(run, budget, {});
    const double searchSeconds = Seconds(SolveClock::now() - start);
    report["searchSeconds"] = searchSeconds;
    report["simulatedSeconds"] = found.value("frames", 0LL) * o.dt;
    report["simulatedPerWallSecond"] =
        searchSeconds > 0 ? found.value("frames", 0LL) * o.dt / searchSeconds : 0;
    const long long searchWork = SearchWork() - workAtStart;
    report["searchWork"] = searchWork;
    report["plansWalked"] = found.value("plans", 0LL);
    report["plansRefuted"] = found.value("refuted", 0LL);
    report["copies"] = found.value("copies", 0LL);
    report["budgetWork"] = SEARCH_WORK;
    report["budgetSeconds"] = o.solveSeconds;
    report["budgetMegabytes"] = o.solveMegabytes;

    auto finish = [&](int code) {
        report["wallSeconds"] = Seconds(SolveClock::now() - start);
        report["peakResidentMegabytes"] =
            static_cast<double>(std::max(ResidentBytes(), PeakCopyResidentBytes())) / (1 << 20);
        WriteReport(o.reportFile, report);
        engine::Log::SetStderrEnabled(true);
        return code;
    };

    if (!found.value("won", false)) {
        report["verdict"] = found.value("budget", false) ? "not won within the budget" : "cannot be won";
        report["reasons"] = found["reasons"];
        std::fprintf(stderr, "tiptoe: level %d %s:\n", o.solveLevel,
                     report["verdict"].get<std::string>().c_str());
        for (const json& r : found["reasons"]) std::fprintf(stderr, "  %s\n", r.get<std::string>().c_str());
        return finish(EXIT_NOT_WON);
    }

    std::vector<ScriptStep> steps = StepsFromJson(found["steps"]);
    fs::path scriptFile = o.outFile;
    bool temporary = scriptFile.empty();
    // Without --out the script lives in a folder of its own for the replay (a made-up
    // name in /tmp could be someone else's link).
    fs::path scratch;
    if (temporary) {
        char pattern[] = "/tmp/tiptoe-solved-XXXXXX";
        if (!mkdtemp(pattern)) {
            report["verdict"] = "found a win the replay did not confirm";
            report["reasons"] = json::array({"no folder for the script"});
            return finish(EXIT_NOT_WON);
        }
        scratch = pattern;
        scriptFile = scratch / "solved.script";
    }
    {
        std::ofstream out(scriptFile);
        out << ScriptText(s, found, steps);
    }
    std::string why;
    bool proven = ProveByReplay(s, scriptFile, budget.copies.deadline + std::chrono::seconds(30), why);
    if (temporary) {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    report["order"] = found["order"];
    if (!proven) {
        report["verdict"] = "found a win the replay did not confirm";
        report["reasons"] = json::array({why});
        std::fprintf(stderr, "tiptoe: level %d: %s\n", o.solveLevel, why.c_str());
        return finish(EXIT_NOT_WON);
    }
    report["verdict"] = "won";

    // Difficulty, on the proven run.
    SearchBudget measure = budget;
    measure.deadline = budget.copies.deadline;
    Difficulty d;
    long long playFrames = 0;
    for (const ScriptStep& st : steps) playFrames += st.frames;
    d.lengthSeconds = playFrames * o.dt;
    std::string closest;
    MeasureMargins(run, steps, measure, d, closest);
    d.slackSeconds = MeasureSlack(run, steps, measure);
    SearchBudget ways = budget;
    ways.countWays = true;
    ways.deadline = budget.copies.deadline;
    ways.workLimit =
        SearchWork() + std::clamp(static_cast<long long>(WAYS_SHARE * static_cast<double>(searchWork)),
                                  WAYS_MIN_WORK, WAYS_MAX_WORK);
    json counted = SearchFrom(run, ways, {});
    d.ways = std::max(1, counted.value("ways", 1));
    d.Score();
    report["difficulty"] = d.ToJson();
    if (!closest.empty()) report["closestAt"] = closest;
    std::fprintf(stderr, "tiptoe: level %d won in %.2f s of play (search %.2f s): difficulty %.1f\n",
                 o.solveLevel, d.lengthSeconds, searchSeconds, d.score);
    return finish(EXIT_DONE);
}
