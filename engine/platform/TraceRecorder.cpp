#include "engine/platform/TraceRecorder.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/WindowEvents.h"
#include "engine/time/Engine.h"

namespace engine {

namespace {

// The clock is whole microseconds; dividing (not multiplying by 1e-6) gives the
// double nearest the decimal, so 0.016667 prints as 0.016667.
double Seconds(int64_t us) {
    return static_cast<double>(us) / 1e6;
}

// A float as the short decimal it was written as (0.1f prints as 0.1, not 0.10000000149).
double Tidy(float value) {
    char buf[32];
    auto [end, ec] = FloatToChars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

bool IsStampName(const std::string& key) {
    return key == "frame" || key == "t" || key == "rt" || key == "ev";
}

}  // namespace

TraceRecorder::TraceRecorder(Engine& engine) : engine_(engine) {
    sink_ = [this](std::string_view kind, const nlohmann::ordered_json& fields) { Record(kind, fields); };
    Trace::SetSink(&sink_);
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        Record("log", {{"level", LogLevelName(level)}, {"text", std::string(text)}});
    });
    previousTimeScaleHook_ = engine_.onTimeScaleChanged;
    engine_.onTimeScaleChanged = [this](float scale) {
        if (previousTimeScaleHook_) previousTimeScaleHook_(scale);
        Record("timescale", {{"value", Tidy(scale)}});
    };
    engine_.scene().SetActiveListener(&TraceRecorder::OnActive, this);
    windowListener_ = WindowEvents::Subscribe([this](const WindowEvent& e) {
        if (e.type == WindowEventType::RESIZED)
            Record("window", {{"event", WindowEventName(e.type)}, {"width", e.width}, {"height", e.height}});
        else
            Record("window", {{"event", WindowEventName(e.type)}});
    });
    installed_ = true;
}

TraceRecorder::~TraceRecorder() {
    Close();
}

bool TraceRecorder::Close() {
    if (installed_) {
        installed_ = false;
        WindowEvents::Unsubscribe(windowListener_);
        engine_.scene().SetActiveListener(nullptr, nullptr);
        engine_.onTimeScaleChanged = previousTimeScaleHook_;
        Log::RemoveSink(logSink_);
        Trace::SetSink(nullptr);
    }
    bool ok = Flush();
    if (file_ && std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    return ok;
}

bool TraceRecorder::Open(const std::filesystem::path& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write the trace " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // A line at a time, so a run that dies still leaves every event before it.
    std::setvbuf(f, nullptr, _IOLBF, 1 << 16);
    if (file_) std::fclose(file_);
    file_ = f;
    writeFailed_ = false;
    return true;
}

bool TraceRecorder::Flush() {
    if (file_ && std::fflush(file_) != 0) writeFailed_ = true;
    return !writeFailed_;
}

void TraceRecorder::Record(std::string_view kind, const nlohmann::ordered_json& fields) {
    // A listener that logs would otherwise feed its own line back into itself.
    if (depth_ > 0 && kind == "log") return;
    ++depth_;
    const TimeState& time = engine_.time();
    Event event = {{"frame", time.frame},
                   {"t", Seconds(time.scaledUs)},
                   {"rt", Seconds(time.realUs)},
                   {"ev", std::string(kind)}};
    if (fields.is_object())
        for (auto& [key, value] : fields.items())
            if (!IsStampName(key)) event[key] = value;
    ++count_;
    if (file_ && !writeFailed_) {
        // Log text may hold any bytes (file names); the trace stays valid UTF-8.
        line_ = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        line_ += '\n';
        if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) writeFailed_ = true;
    }
    if (listener_) listener_(event);
    --depth_;
}

bool TraceRecorder::IsTraced(const GameObject& go) {
    if (go.traced) return true;
    const Transform* parent = go.transform().parent();
    if (!parent) return false;
    for (auto& c : parent->gameObject().components())
        if (!c->IsDestroyed() && std::strcmp(c->typeName(), "Canvas") == 0) return true;
    return false;
}

void TraceRecorder::OnActive(void* user, GameObject* go, bool active) {
    if (!go || !IsTraced(*go)) return;
    static_cast<TraceRecorder*>(user)->Record("active", {{"path", go->Path()}, {"value", active}});
}

}  // namespace engine
