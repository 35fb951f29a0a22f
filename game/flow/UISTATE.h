#pragma once
// The screens the screen manager switches between. The values are stored and
// compared as integers (templates may write them by name).
#include <cstdint>

#include "engine/assets/FieldCodec.h"

enum class UISTATE : int32_t {
    MENU = 0,      // main menu over the loaded stage
    LEAVE = 1,     // leave-the-game confirmation over the menu
    INGAME = 2,    // level being played, with the HUD
    SETTINGS = 3,  // settings panel over the menu
    WIN = 4,
    LOSE = 5,
    SHOP = 6,
    PAUSE = 7,     // pause panel over the frozen level
    TUTORIAL = 8,  // tutorial pages before play
};

template <>
struct engine::EnumNames<UISTATE> {
    static constexpr const char* names[] = {"MENU", "LEAVE", "INGAME", "SETTINGS", "WIN",
                                            "LOSE", "SHOP",  "PAUSE",  "TUTORIAL"};
};

// For logs and the trace: "MENU", ..., or "UISTATE(12)" for a value outside the list.
const char* UIStateName(UISTATE state);
