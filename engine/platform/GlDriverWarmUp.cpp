#include "engine/platform/GlDriverWarmUp.h"

#include <cstring>

#if defined(__ANDROID__) || defined(TIPTOE_NO_THREADS)
// The phone's driver is loaded by the system before the game starts; a build
// without threads (the browser's) has nothing to load it on.
namespace engine {
GlDriverWarmUp::GlDriverWarmUp() = default;
GlDriverWarmUp::~GlDriverWarmUp() = default;
void GlDriverWarmUp::Finish() {}
}  // namespace engine
#else
#include <epoxy/egl.h>

namespace engine {

namespace {
bool HasClientExtension(const char* name) {
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!all) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
}  // namespace

GlDriverWarmUp::GlDriverWarmUp() {
    helper_ = std::thread([this] {
        if (!epoxy_has_egl()) return;
        // A display with no window system: it loads the same driver as the
        // window's context, without touching the window system's connection.
        if (!HasClientExtension("EGL_EXT_platform_base") ||
            !HasClientExtension("EGL_MESA_platform_surfaceless"))
            return;
        EGLDisplay dpy =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (dpy == EGL_NO_DISPLAY) return;
        EGLint major = 0, minor = 0;
        if (eglInitialize(dpy, &major, &minor) != EGL_TRUE) return;
        display_ = dpy;
    });
}

void GlDriverWarmUp::Finish() {
    if (helper_.joinable()) helper_.join();
    if (display_) {
        // Only this display's own state goes; the window's context keeps the driver.
        // A window drawn through EGL with no window system (SDL's offscreen driver,
        // when there is no display) shares this very display: it stays.
        if (eglGetCurrentDisplay() != static_cast<EGLDisplay>(display_))
            eglTerminate(static_cast<EGLDisplay>(display_));
        display_ = nullptr;
    }
}

GlDriverWarmUp::~GlDriverWarmUp() {
    Finish();
}

}  // namespace engine
#endif
