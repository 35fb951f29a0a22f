#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
bool stderrEnabled = true;
thread_local std::vector<LogCapture::Line>* held = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (held) {
        held->push_back({level, std::string(text)});
        return;
    }
    if (stderrEnabled) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    for (auto& entry : Sinks()) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetStderrEnabled(bool on) {
    stderrEnabled = on;
}
bool Log::StderrEnabled() {
    return stderrEnabled;
}

LogCapture::LogCapture() {
    stderrWas_ = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    Log::SetStderrEnabled(stderrWas_);
}

LogHold::LogHold() : previous_(held) {
    held = &lines_;
}

LogHold::~LogHold() {
    held = previous_;
}

void LogHold::Replay(const std::vector<LogCapture::Line>& lines) {
    for (const auto& line : lines) Log::Write(line.level, line.text);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level && l.text.find(part) != std::string::npos;
    return n;
}

bool LogCapture::Contains(std::string_view part) const {
    for (auto& l : lines_)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace engine
