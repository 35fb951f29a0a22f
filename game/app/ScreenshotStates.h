#pragma once
// What `tiptoe --screenshot FILE --state NAME` shows: each state is a script
// prelude that brings the game there (from a fresh data folder, or a returning
// player at `startLevel`), after which the shell takes the picture. The game's
// layers register their states beside the screens they show:
//
//   static const bool registered = RegisterScreenshotState(
//       {"menu", "the main menu after the boot", "wait-until active path=Canvas/MainMenu value=true\nwait
//       0.5"});
#include <string>
#include <string_view>
#include <vector>

struct ScreenshotState {
    std::string name;
    std::string description;
    std::string prelude;  // script text (docs/scripting.md)
    int startLevel = 0;   // as --start-level; 0: a first-time player
};

// Adds or replaces a state by name. Returns true, for use in a static initialiser.
bool RegisterScreenshotState(ScreenshotState state);
const ScreenshotState* FindScreenshotState(std::string_view name);
// The names, comma separated, for messages.
std::string ScreenshotStateNames();
// The state --screenshot uses without --state: "menu" once it exists, else "boot".
const ScreenshotState& DefaultScreenshotState();
