// The screenshot states of the HUD, pause, leave, settings and tutorial screens
// (`tiptoe --screenshot FILE --state NAME`, docs/scripting.md). Each starts from
// the first MENU, which also hides the loading curtain, and lets the menu open.
#include "game/app/ScreenshotStates.h"

namespace {

constexpr const char* AT_MENU =
    "wait-until active path=Canvas/MainMenu value=true timeout 10\n"
    "wait 0.4\n";
constexpr const char* INTO_PLAY =
    "tap Canvas/MainMenu/Play\n"
    "wait-until active path=Canvas/Gameplay value=true timeout 5\n";

// A returning player (no tutorial due) at a level of the first season.
constexpr int RETURNING_LEVEL = 3;

const bool registered = [] {
    std::string menu = AT_MENU;
    RegisterScreenshotState({"play", "the HUD in play, a returning player at level 3",
                             menu + INTO_PLAY + "wait 0.8\n", RETURNING_LEVEL});
    RegisterScreenshotState({"pause", "the pause panel over the frozen level",
                             menu + INTO_PLAY +
                                 "wait 0.5\ntap Canvas/Gameplay/Pause\n"
                                 "wait-until active path=Canvas/Pause value=true\nwait 0.5\n",
                             RETURNING_LEVEL});
    RegisterScreenshotState({"leave", "the leave confirmation the back key opens on the menu",
                             menu + "key back\nwait-until active path=Canvas/Leave value=true\nwait 0.5\n",
                             0});
    RegisterScreenshotState({"settings", "the settings panel over the menu",
                             menu + "tap Canvas/MainMenu/Settings\n"
                                    "wait-until active path=Canvas/Settings value=true\nwait 0.5\n",
                             0});
    RegisterScreenshotState({"tutorial", "the first tutorial page, a first-time player's first Play",
                             menu + "tap Canvas/MainMenu/Play\n"
                                    "wait-until active path=Canvas/Tutorial value=true\nwait 0.5\n",
                             0});
    RegisterScreenshotState({"tutorial-sight", "the first tutorial's second page",
                             menu + "tap Canvas/MainMenu/Play\n"
                                    "wait-until active path=Canvas/Tutorial value=true\nwait 0.5\n"
                                    "tap Canvas/Tutorial/Panel/Next\nwait 0.3\n",
                             0});
    return true;
}();

}  // namespace
