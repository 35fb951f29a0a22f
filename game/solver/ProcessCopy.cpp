#include "game/solver/ProcessCopy.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "engine/core/Memory.h"

extern char** environ;

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

size_t StatmPages(int field) {
    std::ifstream in("/proc/self/statm");
    size_t v[2] = {0, 0};
    in >> v[0] >> v[1];
    return v[field] * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

size_t ResidentBytes() {
    return StatmPages(1);
}

size_t AddressSpaceBytes() {
    return StatmPages(0);
}

size_t PeakCopyResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

std::optional<std::string> RunInCopy(const std::function<std::string()>& work, const CopyLimits& limits) {
    engine::Memory::WaitForRelease();  // no helper thread may be half-way through anything
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        if (limits.addressSpaceBytes > 0) {
            rlimit cap{limits.addressSpaceBytes, limits.addressSpaceBytes};
            setrlimit(RLIMIT_AS, &cap);
        }
        std::string out = work();
        bool ok = WriteAll(fds[1], out);
        close(fds[1]);
        _exit(ok ? 0 : 1);  // no destructors, no flushing of what the original holds
    }
    close(fds[1]);
    std::string bytes;
    char buffer[1 << 16];
    bool timedOut = false;
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - SolveClock::now()) +
            std::chrono::seconds(1);
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            timedOut = true;
            break;
        }
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return bytes;
}

pid_t SpawnGame(std::vector<std::string> args, const std::string& stderrFile) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::fflush(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}
