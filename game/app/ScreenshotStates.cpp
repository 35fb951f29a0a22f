#include "game/app/ScreenshotStates.h"

namespace {

std::vector<ScreenshotState>& States() {
    // Built in: the boot, and the menu (the music starts as the first MENU is
    // applied); the game's layers add the rest beside their screens.
    static std::vector<ScreenshotState> states = {
        {"boot", "the first frames after start-up", "wait 0.1\n", 0},
        {"menu", "the main menu after the boot", "wait-until bgm timeout 10\nwait 0.5\n", 0},
    };
    return states;
}

}  // namespace

bool RegisterScreenshotState(ScreenshotState state) {
    for (auto& s : States()) {
        if (s.name == state.name) {
            s = std::move(state);
            return true;
        }
    }
    States().push_back(std::move(state));
    return true;
}

const ScreenshotState* FindScreenshotState(std::string_view name) {
    for (auto& s : States())
        if (s.name == name) return &s;
    return nullptr;
}

std::string ScreenshotStateNames() {
    std::string names;
    for (auto& s : States()) {
        if (!names.empty()) names += ", ";
        names += s.name;
    }
    return names;
}

const ScreenshotState& DefaultScreenshotState() {
    if (const ScreenshotState* menu = FindScreenshotState("menu")) return *menu;
    return *FindScreenshotState("boot");
}
