#include "engine/core/Memory.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <system_error>  // the C library's own macros (__GLIBC__) come with it

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::Memory {

namespace {

bool Hex(std::string_view& s, uintptr_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    if (ec != std::errc() || p == s.data()) return false;
    s.remove_prefix(static_cast<size_t>(p - s.data()));
    return true;
}

std::string_view Field(std::string_view& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    s.remove_prefix(b);
    std::string_view f = s.substr(0, s.find(' '));
    s.remove_prefix(f.size());
    return f;
}

// "7f..-7f.. r-xp 00000000 fe:01 123456   /usr/lib/x.so": the range, and whether it
// is a private read-only mapping of a file. The lines under a header ("Rss:",
// "VmFlags:") never start with a hex number followed by '-'.
bool MappingHeader(std::string_view line, Range& range, bool& candidate) {
    if (!Hex(line, range.begin) || line.empty() || line[0] != '-') return false;
    line.remove_prefix(1);
    if (!Hex(line, range.end)) return false;
    std::string_view perms = Field(line);
    Field(line);  // offset
    Field(line);  // device
    std::string_view inode = Field(line);
    candidate = perms.size() == 4 && perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' &&
                !inode.empty() && inode != "0";
    return true;
}

}  // namespace

std::vector<Range> CleanFileMappings(std::string_view smaps) {
    constexpr std::string_view ANONYMOUS = "Anonymous:";
    std::vector<Range> out;
    Range range;
    bool candidate = false;
    while (!smaps.empty()) {
        size_t eol = smaps.find('\n');
        std::string_view line = smaps.substr(0, eol);
        smaps.remove_prefix(eol == std::string_view::npos ? smaps.size() : eol + 1);
        Range r;
        bool c = false;
        if (MappingHeader(line, r, c)) {
            range = r, candidate = c;
            continue;
        }
        // A page written since the mapping was made (relocations, a debugger's
        // breakpoint) exists only in memory: such a mapping is never let go.
        if (candidate && line.substr(0, ANONYMOUS.size()) == ANONYMOUS) {
            line.remove_prefix(ANONYMOUS.size());
            std::string_view kb = Field(line);
            if (kb == "0" && range.end > range.begin) out.push_back(range);
            candidate = false;
        }
    }
    return out;
}

size_t DropCleanFilePages() {
#if defined(__linux__)
    int fd = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::string text;
    for (;;) {
        size_t at = text.size();
        text.resize(at + 256 * 1024);
        ssize_t n = ::read(fd, text.data() + at, text.size() - at);
        text.resize(at + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0) break;
    }
    ::close(fd);
    size_t dropped = 0;
    for (const Range& r : CleanFileMappings(text)) {
        // A clean private page comes back from the file just as it was.
        if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
            dropped += r.end - r.begin;
    }
    return dropped;
#else
    return 0;
#endif
}

namespace {

void ReleaseNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    DropCleanFilePages();
}

std::mutex releaseLock;
bool releasing = false;  // a release is under way
bool again = false;      // and another was asked for meanwhile
// The release under way; its destructor waits for it at exit.
std::future<void> release;

void ReleaseLoop() {
    for (;;) {
        ReleaseNow();
        std::lock_guard<std::mutex> lock(releaseLock);
        if (!again) {
            releasing = false;
            return;
        }
        again = false;
    }
}

}  // namespace

void ReleaseFree() {
    std::lock_guard<std::mutex> lock(releaseLock);
    if (releasing) {
        again = true;  // the running one goes round once more; nobody waits
        return;
    }
    if (release.valid()) release.get();  // done by now
    releasing = true;
    try {
        release = std::async(std::launch::async, ReleaseLoop);
    } catch (const std::system_error&) {
        releasing = false;
        ReleaseNow();  // no thread to be had: here and now
    }
}

void WaitForRelease() {
    std::future<void> pending;
    {
        std::lock_guard<std::mutex> lock(releaseLock);
        pending = std::move(release);
    }
    if (pending.valid()) pending.wait();
}

}  // namespace engine::Memory
