#pragma once
// A test script: one command a line, `#` starts a comment. The language is
// documented in docs/scripting.md; this is its parser. Parsing checks every
// line before anything runs, so a typo on line 40 fails at once, not after
// thirty seconds of play.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct ScriptCommand {
    enum class Type { WAIT, WAIT_UNTIL, TAP_PATH, TAP_POINT, DRAG, STICK, KEY, SCREENSHOT, WINDOW, QUIT };
    Type type = Type::WAIT;
    int line = 0;        // 1-based line in the file
    std::string source;  // the command as written, comments stripped

    double seconds = 0;  // wait, drag duration, wait-until timeout
    Vec2 from{0, 0};     // tap point, drag start, stick axes
    Vec2 to{0, 0};       // drag end
    std::string arg;     // tap path, key name, screenshot file, event name
    bool show = false;   // window show / hide
    // wait-until: FIELD=VALUE pairs, VALUE as written (quotes removed).
    std::vector<std::pair<std::string, std::string>> fields;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

struct ScriptError {
    int line = 0;  // 0: not tied to a line
    std::string message;
};

// How long wait-until waits when the line gives no timeout (seconds of real time).
inline constexpr double DEFAULT_WAIT_UNTIL_TIMEOUT = 10.0;

// Parses `text`. On the first bad line returns false with its number and the reason.
bool ParseScript(std::string_view text, Script& out, ScriptError& error);

// A word of a script as an error message shows it: at most MAX_SHOWN_TOKEN
// characters, then "..." and the whole length, so a stray megabyte stays one line.
inline constexpr size_t MAX_SHOWN_TOKEN = 80;
std::string ShownToken(std::string_view word);

// The key names `key` accepts: back, escape, return, space, tab, backspace,
// up, down, left, right, a-z, 0-9, f1-f12.
bool IsScriptKeyName(std::string_view name);

// Splits a line into words: blanks separate, double quotes group (with \" and \\),
// an unquoted `#` at the start of a word ends the line. False on an open quote.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& words, std::string& error);

}  // namespace engine
