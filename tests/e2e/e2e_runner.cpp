// Runs one e2e script through the game and checks the trace it leaves:
//
//   tiptoe_e2e --game build/tiptoe --script tests/e2e/x.script --fixtures tests/e2e/fixtures
//
// The script is the test. Besides its commands it holds, in comment lines:
//   # args: --start-level 5 --assets @FIXTURES@/assets   options for the game (@FIXTURES@ is replaced)
//   # expect: {"ev":"bgm","clip":"BGM"}    events that must come, in this order (each an excerpt)
//   # expect-none: {"ev":"log","level":"error"}   events that must not come at all
//   # then-none: {"ev":"vibrate"}          must not come between the `expect` above it and the next one
//                                          (to the end of the run after the last one)
//   # exit: 1                              the exit code (default 0)
//   # stderr: no matching event            a text the game's stderr must hold
//   # file: shot.png                       a file the run must leave (PNG files are checked as such)
//   # deterministic                        a second run from a fresh folder leaves the same trace
//   # restart                              the game is started again on the same data folder: the
//                                          commands and expectations after it are the next run's
// Each run gets a fresh folder, which is the game's working folder (relative
// paths in the script land there) and holds its data folder; the folder is
// removed when the test passes and kept (its path printed) when it fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/script/TraceMatch.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct Expectation {
    int line;
    ordered_json pattern;
    std::string text;
};

// One run of the game. A script with `# restart` lines has several, one after
// another on the same data folder, each with the commands and expectations
// written between its markers.
struct Phase {
    std::vector<Expectation> expect, expectNone;
    // gaps[k]: what must not come after expect[k - 1] matched and before expect[k] does.
    std::vector<std::vector<Expectation>> gaps{1};
    std::string script;  // the whole file with the other runs' commands blanked, so lines keep their numbers
};

struct TestSpec {
    std::vector<std::string> args;
    std::vector<Phase> phases{1};
    int exitCode = 0;
    std::vector<std::string> stderrParts;
    std::vector<std::string> files;
    bool deterministic = false;
};

std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

bool ReadSpec(const fs::path& script, const fs::path& fixtures, TestSpec& plan, std::string& error) {
    std::ifstream in(script);
    if (!in) {
        error = "cannot read " + script.string();
        return false;
    }
    std::string line;
    int number = 0;
    std::vector<std::string> lines;
    std::vector<size_t> phaseOf;
    while (std::getline(in, line)) {
        ++number;
        lines.push_back(line);
        phaseOf.push_back(plan.phases.size() - 1);
        std::string t = Trim(line);
        if (!t.starts_with("#")) continue;
        t = Trim(t.substr(1));
        auto directive = [&](const char* name, std::string& value) {
            size_t n = std::strlen(name);
            if (t.compare(0, n, name) != 0) return false;
            value = Trim(t.substr(n));
            return true;
        };
        std::string value;
        auto pattern = [&](std::vector<Expectation>& into) {
            ordered_json p = ordered_json::parse(value, nullptr, false);
            if (p.is_discarded() || !p.is_object()) {
                error = script.string() + ":" + std::to_string(number) + ": not a JSON object: " + value;
                return false;
            }
            into.push_back({number, std::move(p), value});
            return true;
        };
        if (directive("expect-none:", value)) {
            if (!pattern(plan.phases.back().expectNone)) return false;
        } else if (directive("expect:", value)) {
            if (!pattern(plan.phases.back().expect)) return false;
            plan.phases.back().gaps.emplace_back();
        } else if (directive("then-none:", value)) {
            if (!pattern(plan.phases.back().gaps.back())) return false;
        } else if (directive("args:", value)) {
            ReplaceAll(value, "@FIXTURES@", fixtures.string());
            std::istringstream words(value);
            for (std::string w; words >> w;) plan.args.push_back(w);
        } else if (directive("exit:", value)) {
            plan.exitCode = std::atoi(value.c_str());
        } else if (directive("stderr:", value)) {
            plan.stderrParts.push_back(value);
        } else if (directive("file:", value)) {
            plan.files.push_back(value);
        } else if (t == "deterministic") {
            plan.deterministic = true;
        } else if (t == "restart") {
            plan.phases.emplace_back();
        }
    }
    for (size_t p = 0; p < plan.phases.size(); ++p) {
        std::string& text = plan.phases[p].script;
        for (size_t i = 0; i < lines.size(); ++i) {
            bool comment = Trim(lines[i]).starts_with("#");
            text += phaseOf[i] == p || comment ? lines[i] : std::string();
            text += '\n';
        }
    }
    if (plan.deterministic && plan.phases.size() > 1) {
        error = script.string() + ": a script with # restart cannot also be # deterministic";
        return false;
    }
    return true;
}

int Spawn(const std::vector<std::string>& argv, const fs::path& workDir, const fs::path& stderrFile) {
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid;
    int rc = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", cargs[0], std::strerror(rc));
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "the game died of signal %d\n", WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks the trace against the expectations; prints every fault.
bool CheckTrace(const fs::path& trace, const Phase& plan, const std::string& scriptName) {
    std::ifstream in(trace);
    std::vector<ordered_json> events;
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        ordered_json e = ordered_json::parse(line, nullptr, false);
        if (e.is_discarded() || !e.is_object()) {
            std::fprintf(stderr, "trace line %d is not a JSON object: %s\n", number, line.c_str());
            ok = false;
            continue;
        }
        events.push_back(std::move(e));
    }
    size_t next = 0;
    long lastFrame = -1;
    for (const auto& e : events) {
        if (next < plan.expect.size() && engine::JsonContains(e, plan.expect[next].pattern)) {
            lastFrame = e.value("frame", -1L);
            ++next;
        } else {
            for (const auto& none : plan.gaps[next]) {
                if (engine::JsonContains(e, none.pattern)) {
                    std::fprintf(stderr, "%s:%d: came where it must not: %s\n  event: %s\n",
                                 scriptName.c_str(), none.line, none.text.c_str(), e.dump().c_str());
                    ok = false;
                }
            }
        }
        for (const auto& none : plan.expectNone) {
            if (engine::JsonContains(e, none.pattern)) {
                std::fprintf(stderr, "%s:%d: came, but must not: %s\n  event: %s\n", scriptName.c_str(),
                             none.line, none.text.c_str(), e.dump().c_str());
                ok = false;
            }
        }
    }
    if (next < plan.expect.size()) {
        const auto& miss = plan.expect[next];
        std::fprintf(stderr, "%s:%d: never came%s: %s\n", scriptName.c_str(), miss.line,
                     next > 0 ? (" after frame " + std::to_string(lastFrame)).c_str() : "",
                     miss.text.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path game, script, fixtures;
    // --mode window: the window build in real time (under a display such as Xvfb);
    // its traces follow the clock, so a second run is not compared.
    bool window = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--game")
            game = argv[i + 1];
        else if (a == "--script")
            script = argv[i + 1];
        else if (a == "--fixtures")
            fixtures = argv[i + 1];
        else if (a == "--mode")
            window = std::string(argv[i + 1]) == "window";
    }
    if (game.empty() || script.empty()) {
        std::fprintf(stderr,
                     "usage: tiptoe_e2e --game TIPTOE --script FILE [--fixtures DIR] [--mode window]\n");
        return 2;
    }
    // The game runs in a folder of its own: every path given here must hold from there.
    game = fs::absolute(game);
    script = fs::absolute(script);
    if (!fixtures.empty()) fixtures = fs::absolute(fixtures);
    TestSpec plan;
    std::string error;
    if (!ReadSpec(script, fixtures, plan, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string tmpl = (fs::temp_directory_path() / "tiptoe-e2e-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path work = tmpl;
    fs::path trace = work / "trace.jsonl", errors = work / "stderr.txt";
    auto command = [&](const fs::path& folder, const fs::path& runScript, const fs::path& runTrace) {
        std::vector<std::string> cmd = {game.string(),    "--data-dir",       (folder / "data").string(),
                                        "--script",       runScript.string(), "--trace",
                                        runTrace.string()};
        if (!window) cmd.insert(cmd.begin() + 1, "--headless");
        cmd.insert(cmd.end(), plan.args.begin(), plan.args.end());
        return cmd;
    };

    bool ok = true;
    std::string err;
    const bool single = plan.phases.size() == 1;
    for (size_t p = 0; p < plan.phases.size(); ++p) {
        const Phase& phase = plan.phases[p];
        // A single run reads the script itself; restarted ones read their share of it.
        fs::path runScript = script, runTrace = trace;
        std::string label = script.filename().string();
        if (!single) {
            runScript = work / (script.stem().string() + "." + std::to_string(p + 1) + ".script");
            runTrace = work / ("trace." + std::to_string(p + 1) + ".jsonl");
            std::ofstream(runScript) << phase.script;
            label += " (run " + std::to_string(p + 1) + ")";
        }
        int code = Spawn(command(work, runScript, runTrace), work, errors);
        std::string runErr = ReadAll(errors);
        err += runErr;
        if (code != plan.exitCode) {
            std::fprintf(stderr, "%s: the game exited with %d, not %d\n", label.c_str(), code, plan.exitCode);
            ok = false;
        }
        if (!phase.expect.empty() || !phase.expectNone.empty() || fs::exists(runTrace))
            ok = CheckTrace(runTrace, phase, label) && ok;
    }
    for (const auto& part : plan.stderrParts) {
        if (err.find(part) == std::string::npos) {
            std::fprintf(stderr, "stderr lacks: %s\n", part.c_str());
            ok = false;
        }
    }
    for (const auto& name : plan.files) {
        std::string bytes = ReadAll(work / name);
        bool png = name.ends_with(".png");
        if (bytes.empty() || (png && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)) {
            std::fprintf(stderr, "the run left no %s%s\n", png ? "PNG file " : "file ", name.c_str());
            ok = false;
        }
    }
    if (plan.deterministic && !window) {
        fs::path again = work / "again";
        fs::create_directory(again);
        Spawn(command(again, script, again / "trace.jsonl"), again, again / "stderr.txt");
        std::ifstream a(trace), b(again / "trace.jsonl");
        std::string la, lb;
        for (int line = 1;; ++line) {
            bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
            if (!ha && !hb) break;
            if (ha != hb || la != lb) {
                std::fprintf(stderr, "the second run's trace differs at line %d:\n  %s\n  %s\n", line,
                             ha ? la.c_str() : "(end)", hb ? lb.c_str() : "(end)");
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        std::fprintf(stderr, "--- the game's stderr:\n%s--- kept: %s\n", err.c_str(), work.c_str());
        return 1;
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
