#pragma once
// Folders that fail the way players' disks do: a tiny tmpfs that fills up, a
// read-only bind mount. Mounting needs root; `Mount*` return false with the
// reason where it is refused, so the test can skip. Every mount is undone when
// the object goes, also when the test fails half-way.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PrefsTestDir.h"

namespace prefstest {

class Medium {
public:
    Medium() : target_(dir_.path() / "medium"), source_(dir_.path() / "source") {
        std::filesystem::create_directory(target_);
        std::filesystem::create_directory(source_);
    }
    ~Medium() { Unmount(); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;

    // The folder the store lives in.
    const std::filesystem::path& path() const { return target_; }

    bool MountTmpfs(const char* size, std::string& why) {
        std::string options = std::string("size=") + size;
        if (mount("tmpfs", target_.c_str(), "tmpfs", 0, options.c_str()) != 0) return Refused("tmpfs", why);
        mounted_ = true;
        return true;
    }
    // Writes a file until the medium has no room left.
    void Fill() {
        std::ofstream out(target_ / "filler", std::ios::binary);
        std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    void FreeSpace() { std::filesystem::remove(target_ / "filler"); }

    // The folder shows what is in the writable `source()` until SetReadOnly.
    bool BindSource(std::string& why) {
        if (mount(source_.c_str(), target_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return Refused("bind", why);
        mounted_ = true;
        return true;
    }
    bool SetReadOnly(bool readOnly, std::string& why) {
        unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
        if (mount(nullptr, target_.c_str(), nullptr, flags, nullptr) != 0) return Refused("remount", why);
        return true;
    }

private:
    bool Refused(const char* what, std::string& why) {
        why = std::string("cannot mount (") + what + ": " + std::strerror(errno) +
              "); this case needs root where the tests run";
        return false;
    }
    void Unmount() {
        if (!mounted_) return;
        // A lazy unmount never fails for an open file left behind by a failed check.
        if (umount2(target_.c_str(), 0) != 0) umount2(target_.c_str(), MNT_DETACH);
        mounted_ = false;
    }

    TestDir dir_;
    std::filesystem::path target_;
    std::filesystem::path source_;
    bool mounted_ = false;
};

}  // namespace prefstest
