#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

bool ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return error = "cannot be opened", false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return error = "cannot be read", false;
    if (!S_ISREG(st.st_mode)) return error = "cannot be opened", false;
    auto tooLarge = [&] { return error = "larger than " + std::to_string(maxBytes) + " bytes", false; };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            if (out.size() > maxBytes) return out.clear(), tooLarge();
            out.resize(out.size() * 2);
        }
        ssize_t n = ::read(f.fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return out.clear(), error = "cannot be read", false;
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    out.resize(used);
    if (used > maxBytes) return out.clear(), tooLarge();
    return true;
}

}  // namespace engine
