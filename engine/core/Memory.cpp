#include "engine/core/Memory.h"

// <cstdlib> first: the C library's own macros (__GLIBC__) come with it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine::Memory {

namespace {

void ReleaseNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(TIPTOE_NO_THREADS)
}  // namespace

// No helper thread in this build: the release runs here and now.
void ReleaseFree() {
    ReleaseNow();
}

void WaitForRelease() {}
#else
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

#if defined(__linux__)
// The kB figure after `key` in `text`, or -1.
long Field(const char* text, const char* key) {
    const char* at = std::strstr(text, key);
    return at ? std::strtol(at + std::strlen(key), nullptr, 10) : -1;
}
#endif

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
#endif

Usage Measure() {
    Usage u;
#if defined(__linux__)
    // The totals over every mapping, summed by the kernel (no allocation here).
    char text[4096];
    int fd = ::open("/proc/self/smaps_rollup", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n > 0) {
            text[n] = '\0';
            u.privateDirtyKb = Field(text, "\nPrivate_Dirty:");
            u.residentKb = Field(text, "\nRss:");
        }
    }
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 m = mallinfo2();
    u.heapInUseKb = static_cast<long>((m.uordblks + m.hblkhd) / 1024);
    u.heapFreeKb = static_cast<long>(m.fordblks / 1024);
#endif
    return u;
}

std::string Describe(const Usage& u) {
    char buf[160];
    auto f = [](long kb) { return kb < 0 ? -1.0 : static_cast<double>(kb) / 1024.0; };
    std::snprintf(buf, sizeof buf,
                  "private dirty %.1f MB (heap in use %.1f MB, free %.1f MB), resident %.1f MB",
                  f(u.privateDirtyKb), f(u.heapInUseKb), f(u.heapFreeKb), f(u.residentKb));
    return buf;
}

}  // namespace engine::Memory
