#include "engine/platform/script/Script.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatChars.h"
#include "engine/platform/script/ScriptKeys.h"

namespace engine {

std::string ShownToken(std::string_view word) {
    if (word.size() <= MAX_SHOWN_TOKEN) return std::string(word);
    return std::string(word.substr(0, MAX_SHOWN_TOKEN)) + "... (" + std::to_string(word.size()) +
           " characters)";
}

namespace {

// Longer than any run could want; keeps every deadline well inside int64 microseconds.
constexpr double MAX_SECONDS = 86400;

bool ParseNumber(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = DoubleFromChars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

struct LineParser {
    const std::vector<std::string>& words;
    ScriptCommand& cmd;
    std::string& error;

    bool Count(size_t min, size_t max) {
        size_t n = words.size() - 1;
        if (n >= min && n <= max) return true;
        if (min == max)
            error = "`" + ShownToken(words[0]) + "` takes " + std::to_string(min) + " argument" +
                    (min == 1 ? "" : "s");
        else
            error = "`" + ShownToken(words[0]) + "` takes " + std::to_string(min) + " to " +
                    std::to_string(max) + " arguments";
        error += ", not " + std::to_string(n);
        return false;
    }
    bool Number(size_t i, const char* what, double& out) {
        if (ParseNumber(words[i], out)) return true;
        error = std::string(what) + " must be a number, not `" + ShownToken(words[i]) + "`";
        return false;
    }
    bool Duration(size_t i, const char* what, double& out) {
        if (!Number(i, what, out)) return false;
        if (out >= 0 && out <= MAX_SECONDS) return true;
        error = std::string(what) + " must be between 0 and 86400 seconds, not " + ShownToken(words[i]);
        return false;
    }
    bool Axis(size_t i, float& out) {
        double v;
        if (!Number(i, "an axis", v)) return false;
        if (v < -1 || v > 1) {
            error = "an axis must be between -1 and 1, not " + ShownToken(words[i]);
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    bool Point(size_t i, Vec2& out) {
        double x, y;
        if (!Number(i, "x", x) || !Number(i + 1, "y", y)) return false;
        out = Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
    }

    bool Parse() {
        using T = ScriptCommand::Type;
        const std::string& name = words[0];
        if (name == "wait") {
            cmd.type = T::WAIT;
            return Count(1, 1) && Duration(1, "the wait", cmd.seconds);
        }
        if (name == "wait-until") {
            cmd.type = T::WAIT_UNTIL;
            if (words.size() < 2) {
                error = "`wait-until` needs an event name";
                return false;
            }
            cmd.arg = words[1];
            cmd.seconds = DEFAULT_WAIT_UNTIL_TIMEOUT;
            size_t end = words.size();
            if (end >= 3 && words[end - 2] == "timeout") {
                if (!Duration(end - 1, "the timeout", cmd.seconds)) return false;
                end -= 2;
            }
            for (size_t i = 2; i < end; ++i) {
                size_t eq = words[i].find('=');
                if (words[i] == "timeout") {
                    error = "`timeout` needs a number of seconds and comes last";
                    return false;
                }
                if (eq == std::string::npos || eq == 0) {
                    error = "expected FIELD=VALUE, not `" + ShownToken(words[i]) + "`";
                    return false;
                }
                cmd.fields.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
            }
            return true;
        }
        if (name == "tap") {
            if (!Count(1, 2)) return false;
            if (words.size() == 2) {
                cmd.type = T::TAP_PATH;
                cmd.arg = words[1];
                return true;
            }
            cmd.type = T::TAP_POINT;
            return Point(1, cmd.from);
        }
        if (name == "drag") {
            cmd.type = T::DRAG;
            return Count(5, 5) && Point(1, cmd.from) && Point(3, cmd.to) &&
                   Duration(5, "the drag's duration", cmd.seconds);
        }
        if (name == "stick") {
            cmd.type = T::STICK;
            return Count(2, 2) && Axis(1, cmd.from.x) && Axis(2, cmd.from.y);
        }
        if (name == "key") {
            cmd.type = T::KEY;
            if (!Count(1, 1)) return false;
            cmd.arg = words[1];
            if (IsScriptKeyName(cmd.arg)) return true;
            error = "unknown key `" + ShownToken(cmd.arg) + "`";
            return false;
        }
        if (name == "screenshot") {
            cmd.type = T::SCREENSHOT;
            if (!Count(1, 1)) return false;
            cmd.arg = words[1];
            return true;
        }
        if (name == "window") {
            cmd.type = T::WINDOW;
            if (!Count(1, 1)) return false;
            if (words[1] != "hide" && words[1] != "show") {
                error = "`window` takes hide or show, not `" + ShownToken(words[1]) + "`";
                return false;
            }
            cmd.show = words[1] == "show";
            return true;
        }
        if (name == "quit") {
            cmd.type = T::QUIT;
            return Count(0, 0);
        }
        error = "unknown command `" + ShownToken(name) + "`";
        return false;
    }
};

std::string Quote(const std::string& word) {
    std::string q = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + '"';
}

}  // namespace

bool SplitScriptLine(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            char c = line[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                word += line[i++];
            } else {
                word += c;
            }
        }
        if (quoted) {
            error = "unclosed quote";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool IsScriptKeyName(std::string_view name) {
    return ScriptKeyCode(name) != KeyCode::NONE;
}

bool ParseScript(std::string_view text, Script& out, ScriptError& error) {
    out.commands.clear();
    std::vector<std::string> words;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.find('\0') != std::string_view::npos) {
            error = {lineNumber, "the line holds a NUL byte"};
            return false;
        }
        std::string message;
        if (!SplitScriptLine(line, words, message)) {
            error = {lineNumber, message};
            return false;
        }
        if (words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNumber;
        for (const auto& w : words) {
            if (!cmd.source.empty()) cmd.source += ' ';
            bool quote = w.empty() || w.find_first_of(" \t\"#") != std::string::npos;
            cmd.source += quote ? Quote(w) : w;
        }
        LineParser parser{words, cmd, message};
        if (!parser.Parse()) {
            error = {lineNumber, message};
            return false;
        }
        out.commands.push_back(std::move(cmd));
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace engine
