#pragma once
// A copy of the running game to try something in: the process forks, the copy
// runs `work` on its own copy of every object, physics body and tween, hands
// back the bytes `work` returns through a pipe and ends. The original is left
// exactly where it was, so a search can branch from any moment of a real run
// without a line of the game knowing how to save or restore itself.
//
// Linux only, headless only (the copy has no window, no sound device and no
// helper threads: the memory release is waited for before forking).
#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using SolveClock = std::chrono::steady_clock;

struct CopyLimits {
    SolveClock::time_point deadline;  // the copy is killed past this (and a second)
    size_t addressSpaceBytes = 0;     // 0: no limit; else the copy's address space is capped there
};

// nullopt when the copy died (a crash, the memory cap) or ran out of time.
std::optional<std::string> RunInCopy(const std::function<std::string()>& work, const CopyLimits& limits);

// Starts this program again (/proc/self/exe) with `args` (args[0] is the name it
// is given), its stdout to nothing and its stderr to `stderrFile`; the child's
// id, or -1 when it could not be started.
pid_t SpawnGame(std::vector<std::string> args, const std::string& stderrFile);

// Resident memory of this process now, and the most any finished copy of it had (bytes).
size_t ResidentBytes();
size_t PeakCopyResidentBytes();
// The address space this process holds now (bytes), the base a copy's cap is added to.
size_t AddressSpaceBytes();
