// The screenshot states of the win, lose and shop screens (docs/scripting.md):
// a returning player at level 1 plays, and F9 / F10 end the level headless.
#include "game/app/ScreenshotStates.h"

namespace {

constexpr const char* TO_PLAY =
    "wait-until active path=Canvas/MainMenu value=true timeout 10\n"
    "wait 0.6\n"
    "tap Canvas/MainMenu/Play\n"
    "wait-until active path=Canvas/Gameplay value=true timeout 5\n"
    "wait 0.5\n";

const bool registered = [] {
    RegisterScreenshotState(
        {"win", "the win screen after level 1, confetti falling",
         std::string(TO_PLAY) + "key f9\nwait-until active path=Canvas/Win value=true timeout 6\nwait 0.9\n",
         1});
    RegisterScreenshotState(
        {"lose", "the lose screen after being caught on level 1",
         std::string(TO_PLAY) +
             "key f10\nwait-until active path=Canvas/Lose value=true timeout 6\nwait 0.8\n",
         1});
    RegisterScreenshotState(
        {"shop", "the skin shop opened from the menu, the worn skin browsed",
         "wait-until active path=Canvas/MainMenu value=true timeout 10\nwait 0.6\n"
         "tap Canvas/MainMenu/Shop\nwait-until active path=Canvas/Shop value=true timeout 5\nwait 0.8\n",
         1});
    RegisterScreenshotState(
        {"shop-locked", "the skin shop browsed to a skin the player cannot pay for yet",
         "wait-until active path=Canvas/MainMenu value=true timeout 10\nwait 0.6\n"
         "tap Canvas/MainMenu/Shop\nwait-until active path=Canvas/Shop value=true timeout 5\nwait 0.5\n"
         "tap Canvas/Shop/Next\nwait 0.8\n",
         1});
    return true;
}();

}  // namespace
