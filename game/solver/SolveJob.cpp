#include "game/solver/SolveJob.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solver/ProcessCopy.h"

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

SolveJob::~SolveJob() {
    Stop();
}

void SolveJob::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

bool SolveJob::Start(int level, const std::filesystem::path& assets, const std::filesystem::path& stage) {
    Stop();
    char pattern[] = "/tmp/tiptoe-f5-solve-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    folder_ = pattern;
    level_ = level;
    std::vector<std::string> args = {
        "tiptoe",   "--solve",      std::to_string(level), "--report", (folder_ / "report.json").string(),
        "--assets", assets.string()};
    if (!stage.empty()) args.insert(args.end(), {"--stage", stage.string()});
    // The child runs headless: no window, no sound device of its own.
    pid_ = SpawnGame(std::move(args), (folder_ / "stderr.txt").string());
    return pid_ > 0;
}

bool SolveJob::Poll(std::string& verdict, std::string& detail) {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    pid_ = -1;
    int code = done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    DescribeSolve(level_, code, ReadText(folder_ / "report.json"), ReadText(folder_ / "stderr.txt"), verdict,
                  detail);
    Stop();
    return true;
}

void DescribeSolve(int level, int exitCode, const std::string& reportText, const std::string& stderrText,
                   std::string& verdict, std::string& detail) {
    nlohmann::json r = nlohmann::json::parse(reportText, nullptr, false);
    std::string stage = "Stage " + std::to_string(level) + ": ";
    char line[160];
    if (exitCode == 0 && !r.is_discarded() && r.contains("difficulty")) {
        const auto& d = r["difficulty"];
        std::snprintf(line, sizeof line, "won in %.1f s, difficulty %.0f", d.value("lengthSeconds", 0.0),
                      d.value("score", 0.0));
        verdict = stage + line;
        std::snprintf(line, sizeof line, "closest %.2f s / %.2f m, slack %.2f s, %d way%s",
                      d.value("marginSeconds", 0.0), d.value("marginMetres", 0.0),
                      d.value("slackSeconds", 0.0), d.value("ways", 1), d.value("ways", 1) == 1 ? "" : "s");
        detail = line;
        return;
    }
    if (!r.is_discarded() && r.contains("verdict")) {
        verdict = stage + r["verdict"].get<std::string>();
        detail = r.contains("reasons") && !r["reasons"].empty() ? r["reasons"][0].get<std::string>() : "";
        return;
    }
    verdict = stage + (exitCode == 2 ? "the stage does not load" : "the solver failed");
    // The loader's warning names the file and the place of the fault.
    size_t warning = stderrText.find("[warning]");
    detail = warning != std::string::npos
                 ? stderrText.substr(warning, stderrText.find('\n', warning) - warning)
                 : std::string();
}
