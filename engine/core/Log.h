#pragma once
// Engine log: three levels and pluggable sinks. Every sink sees every line; the
// default sink writes to stderr. Main thread only; a helper thread holds its
// lines with LogHold and the main thread passes them on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::INFO, text); }
    static void Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
    static void Error(std::string_view text) { Write(LogLevel::ERROR, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. Sinks may not add or remove sinks while called.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink is on by default; tests and the headless runner turn it off.
    static void SetStderrEnabled(bool on);
    static bool StderrEnabled();
};

// Collects log lines while alive; used by tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    // Number of lines of that level whose text contains `part`.
    int Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_ = -1;
    bool stderrWas_ = true;
};

// While alive, the lines the calling thread writes are kept here instead of
// reaching the sinks; the main thread passes them on with Replay once the
// helper thread that held them is done.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    std::vector<LogCapture::Line> Take() { return std::move(lines_); }
    static void Replay(const std::vector<LogCapture::Line>& lines);

private:
    std::vector<LogCapture::Line> lines_;
    std::vector<LogCapture::Line>* previous_ = nullptr;
};

}  // namespace engine
