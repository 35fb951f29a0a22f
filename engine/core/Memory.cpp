#include "engine/core/Memory.h"

// <cstdlib> first: the C library's own macros (__GLIBC__) come with it.
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::Memory {

std::vector<Range> CodeRanges(const std::vector<Segment>& segments, size_t pageSize) {
    std::vector<Range> out;
    if (pageSize == 0) return out;
    for (const Segment& s : segments) {
        if (s.writable || s.fileSize == 0) continue;
        uintptr_t begin = (s.address + pageSize - 1) / pageSize * pageSize;
        uintptr_t end = (s.address + s.fileSize) / pageSize * pageSize;
        if (end > begin) out.push_back({begin, end});
    }
    return out;
}

#if defined(__linux__)
namespace {

// Code the loader wrote to (text relocations) exists only in memory.
bool TextRelocated(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL;
             ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

// A debugger's breakpoints are written into code pages: letting those go would
// take them away.
bool Traced() {
    char status[4096];
    int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = ::read(fd, status, sizeof status - 1);
    ::close(fd);
    if (n <= 0) return false;
    status[n] = '\0';
    const char* tracer = std::strstr(status, "TracerPid:");
    return tracer && std::strtol(tracer + 10, nullptr, 10) != 0;
}

struct Walk {
    const std::unordered_set<std::string>* held = nullptr;
    size_t pageSize = 4096;
    std::vector<Range> ranges;
    std::vector<std::string> names;
    bool first = true;
};

// Libraries loaded from files, by the path they were loaded from.
int CollectNames(dl_phdr_info* info, size_t, void* data) {
    auto& walk = *static_cast<Walk*>(data);
    if (info->dlpi_name && info->dlpi_name[0] == '/') walk.names.emplace_back(info->dlpi_name);
    return 0;
}

int CollectRanges(dl_phdr_info* info, size_t, void* data) {
    auto& walk = *static_cast<Walk*>(data);
    // The program itself comes first, nameless, and is never unloaded; the
    // system's own page (linux-vdso) has a name without a path and is skipped.
    bool program = walk.first && info->dlpi_name && info->dlpi_name[0] == '\0';
    walk.first = false;
    if (!program && !(info->dlpi_name && walk.held->count(info->dlpi_name))) return 0;
    if (TextRelocated(*info)) return 0;
    std::vector<Segment> segments;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD)
            segments.push_back({info->dlpi_addr + ph.p_vaddr, ph.p_filesz, (ph.p_flags & PF_W) != 0});
    }
    for (const Range& r : CodeRanges(segments, walk.pageSize)) walk.ranges.push_back(r);
    return 0;
}

}  // namespace
#endif

size_t DropCodePages() {
#if defined(__linux__)
    if (Traced()) return 0;
    Walk walk;
    long page = sysconf(_SC_PAGESIZE);
    if (page > 0) walk.pageSize = static_cast<size_t>(page);
    dl_iterate_phdr(CollectNames, &walk);
    // Held loaded until the unmapping is done: a library another thread unloads
    // meanwhile would leave its addresses free for new memory to be put at.
    std::vector<void*> handles;
    std::unordered_set<std::string> held;
    for (const std::string& name : walk.names)
        if (void* h = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            handles.push_back(h);
            held.insert(name);
        }
    walk.held = &held;
    dl_iterate_phdr(CollectRanges, &walk);
    size_t dropped = 0;
    for (const Range& r : walk.ranges)
        if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
            dropped += r.end - r.begin;
    for (void* h : handles) dlclose(h);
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
    DropCodePages();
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
