#include "game/app/SessionRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/input/Input.h"
#include "engine/time/Engine.h"
#include "game/app/AppScriptHost.h"

using engine::Input;
using engine::Vec2;

namespace {

// A tap or key press takes the replay two frames (press, release).
constexpr int64_t TWO_FRAMES_US = 33333;

float Round2(float v) {
    return std::round(v * 100.f) / 100.f;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

SessionRecorder::SessionRecorder(engine::Engine& engine) : engine_(engine) {}

SessionRecorder::~SessionRecorder() {
    Close();
}

bool SessionRecorder::Open(const std::filesystem::path& file, const std::string& replayArgs,
                           std::string& error) {
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOLBF, 1 << 14);
    char when[32];
    std::time_t now = std::time(nullptr);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
    std::fprintf(file_, "# Recorded by tiptoe --record on %s.\n", when);
    std::fprintf(file_, "# Replay: tiptoe --script %s %s\n", file.filename().c_str(), replayArgs.c_str());
    std::fprintf(file_, "# args: %s\n", replayArgs.c_str());
    scriptUs_ = engine_.time().realUs;
    // After input's own frame-start hook, so this frame's presses are there to see.
    hook_ = engine_.AddFrameStartHook([this] { Sample(); });
    return true;
}

void SessionRecorder::Close() {
    if (!file_) return;
    engine_.RemoveFrameStartHook(hook_);
    int64_t now = engine_.time().realUs;
    if (stick_ != Vec2(0, 0)) Line(now, "stick 0 0", 0);
    Line(now, "", 0);
    std::fclose(file_);
    file_ = nullptr;
}

void SessionRecorder::Line(int64_t atUs, const std::string& command, int64_t takesUs) {
    // Whole milliseconds; what rounding leaves over is carried into the next wait.
    int64_t waitMs = (atUs - scriptUs_ + 500) / 1000;
    if (waitMs > 0) {
        std::fprintf(file_, "wait %.3f\n", static_cast<double>(waitMs) / 1000.0);
        scriptUs_ += waitMs * 1000;
    }
    if (!command.empty()) std::fprintf(file_, "%s\n", command.c_str());
    scriptUs_ += takesUs;
}

void SessionRecorder::Sample() {
    int64_t now = engine_.time().realUs;
    Vec2 axes(Round2(Input::GetAxis("Horizontal")), Round2(Input::GetAxis("Vertical")));
    if (axes != stick_) {
        stick_ = axes;
        Line(now, "stick " + Number(axes.x) + " " + Number(axes.y), 0);
    }
    for (const engine::Pointer& p : Input::Pointers()) {
        Vec2 at = AppScriptHost::ScreenToCanvas(p.position);
        if (p.pressed) presses_.push_back({p.id, AppScriptHost::ScreenToCanvas(p.pressPosition), now});
        if (!p.released) continue;
        for (size_t i = 0; i < presses_.size(); ++i) {
            if (presses_[i].id != p.id) continue;
            Press press = presses_[i];
            presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
            if (now - press.us < TAP_US && glm::length(at - press.at) < TAP_SLOP)
                Line(press.us, "tap " + Number(std::round(press.at.x)) + " " + Number(std::round(press.at.y)),
                     TWO_FRAMES_US);
            break;
        }
    }
    if (Input::GetBackDown()) Line(now, "key back", TWO_FRAMES_US);
}
