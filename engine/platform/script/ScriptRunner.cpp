#include "engine/platform/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Trace.h"
#include "engine/object/Scene.h"
#include "engine/platform/script/TraceMatch.h"
#include "engine/time/Engine.h"

namespace engine {

namespace {
// Events kept for a wait-until that has not come yet; a long run with no
// wait-until sheds the oldest half rather than growing without bound.
constexpr size_t MAX_PENDING = 1 << 17;
}  // namespace

ScriptRunner::ScriptRunner(Script script, ScriptHost& host, Engine& engine)
    : script_(std::move(script)), host_(host), engine_(engine) {}

int64_t ScriptRunner::NowUs() const {
    return engine_.time().realUs;
}

int64_t ScriptRunner::ToUs(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

void ScriptRunner::BeforeFrame() {
    while (!done()) {
        if (index_ >= script_.commands.size()) {
            finished_ = true;
            return;
        }
        const ScriptCommand& c = script_.commands[index_];
        if (phase_ == Phase::BEGIN && Trace::Enabled())
            Trace::Emit("script", {{"line", c.line}, {"cmd", c.source}});
        if (!Step(c)) return;
        ++index_;
        phase_ = Phase::BEGIN;
    }
}

void ScriptRunner::OnEvent(const nlohmann::ordered_json& event) {
    if (pending_.size() >= MAX_PENDING) pending_.erase(pending_.begin(), pending_.begin() + MAX_PENDING / 2);
    pending_.push_back(event);
}

void ScriptRunner::OnGameQuit() {
    gameQuit_ = true;
    BeforeFrame();
    if (!done()) Fail(script_.commands[index_], "the game quit before this line was done");
}

void ScriptRunner::Fail(const ScriptCommand& c, std::string message) {
    failed_ = true;
    error_ = {c.line, std::move(message)};
    Trace::Emit("script-error", {{"line", c.line}, {"text", error_.message}});
}

bool ScriptRunner::Step(const ScriptCommand& c) {
    using T = ScriptCommand::Type;
    switch (c.type) {
        case T::WAIT:
            if (phase_ == Phase::BEGIN) {
                deadlineUs_ = NowUs() + ToUs(c.seconds);
                phase_ = Phase::WAITING;
            }
            return NowUs() >= deadlineUs_;
        case T::WAIT_UNTIL:
            return StepWaitUntil(c);
        case T::TAP_PATH:
        case T::TAP_POINT:
            return StepPress(c);
        case T::DRAG:
            return StepDrag(c);
        case T::STICK:
            host_.Stick(c.from);
            return true;
        case T::KEY:
            return StepKey(c);
        case T::SCREENSHOT: {
            std::string problem = host_.Screenshot(c.arg);
            if (!problem.empty()) Fail(c, problem);
            return true;
        }
        case T::WINDOW:
            host_.SetWindowShown(c.show);
            return true;
        case T::QUIT:
            quitCommand_ = true;
            finished_ = true;
            return true;
    }
    return true;
}

bool ScriptRunner::StepWaitUntil(const ScriptCommand& c) {
    if (phase_ == Phase::BEGIN) {
        deadlineUs_ = NowUs() + ToUs(c.seconds);
        phase_ = Phase::WAITING;
    }
    auto hit = std::find_if(pending_.begin(), pending_.end(),
                            [&](const auto& e) { return EventMatches(e, c.arg, c.fields); });
    if (hit != pending_.end()) {
        pending_.erase(pending_.begin(), hit + 1);
        return true;
    }
    if (NowUs() >= deadlineUs_ || gameQuit_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", c.seconds);
        Fail(c, gameQuit_ ? "the game quit before the event came"
                          : std::string("no matching event within ") + seconds + " s");
        return true;
    }
    return false;
}

// tap: press in one frame, release in the next.
bool ScriptRunner::StepPress(const ScriptCommand& c) {
    if (phase_ == Phase::BEGIN) {
        if (gameQuit_) return false;
        if (c.type == ScriptCommand::Type::TAP_POINT) {
            point_ = c.from;
        } else {
            GameObject* target = engine_.scene().Find(c.arg);
            if (!target) {
                Fail(c, "no object at " + ShownToken(c.arg));
                return true;
            }
            auto centre = host_.CentreOf(*target);
            if (!centre) {
                Fail(c, ShownToken(c.arg) + " is not a UI object");
                return true;
            }
            point_ = *centre;
        }
        host_.PointerDown(point_);
        phase_ = Phase::PRESSED;
        return false;
    }
    if (phase_ == Phase::PRESSED) {
        host_.PointerUp(point_);
        phase_ = Phase::RELEASED;
        return false;
    }
    return true;
}

// drag: press, one move a frame along the line, a last move onto the end point,
// release there.
bool ScriptRunner::StepDrag(const ScriptCommand& c) {
    switch (phase_) {
        case Phase::BEGIN:
            if (gameQuit_) return false;
            host_.PointerDown(c.from);
            startUs_ = NowUs();
            phase_ = Phase::DRAGGING;
            return false;
        case Phase::DRAGGING: {
            int64_t span = ToUs(c.seconds);
            double f = span > 0 ? static_cast<double>(NowUs() - startUs_) / static_cast<double>(span) : 1.0;
            if (f < 1) {
                host_.PointerMove(c.from + (c.to - c.from) * static_cast<float>(f));
                return false;
            }
            host_.PointerMove(c.to);
            phase_ = Phase::AT_END;
            return false;
        }
        case Phase::AT_END:
            host_.PointerUp(c.to);
            phase_ = Phase::RELEASED;
            return false;
        default:
            return true;
    }
}

bool ScriptRunner::StepKey(const ScriptCommand& c) {
    if (phase_ == Phase::BEGIN) {
        if (gameQuit_) return false;
        host_.Key(c.arg, true);
        phase_ = Phase::PRESSED;
        return false;
    }
    if (phase_ == Phase::PRESSED) {
        host_.Key(c.arg, false);
        phase_ = Phase::RELEASED;
        return false;
    }
    return true;
}

}  // namespace engine
