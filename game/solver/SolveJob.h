#pragma once
// A stage solved in the background of the window build: `tiptoe --solve N` as a
// child process of the running game (the game's own executable and assets), so
// the game goes on drawing while the search runs; Poll, once a frame, says when
// the verdict is in and what it is. Linux and desktop only.
#include <sys/types.h>
#include <filesystem>
#include <string>

class SolveJob {
public:
    SolveJob() = default;
    ~SolveJob();
    SolveJob(const SolveJob&) = delete;
    SolveJob& operator=(const SolveJob&) = delete;

    // Starts solving `level` with the assets under `assets` (and the stage file
    // `stage` if not empty); a job under way is stopped first. False when the
    // child could not be started.
    bool Start(int level, const std::filesystem::path& assets, const std::filesystem::path& stage);
    // True once when the job has ended; `verdict` and `detail` then say how it went.
    bool Poll(std::string& verdict, std::string& detail);
    bool running() const { return pid_ > 0; }

private:
    void Stop();

    pid_t pid_ = -1;
    int level_ = 0;
    std::filesystem::path folder_;  // the report and the solver's stderr
};

// The two lines the panel shows for a solver report (the JSON text) and its stderr.
void DescribeSolve(int level, int exitCode, const std::string& reportText, const std::string& stderrText,
                   std::string& verdict, std::string& detail);
