#pragma once
// The key names of the script's `key` command and the keys they press.
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

// back (the phone's back button), escape, return, space, tab, backspace, up,
// down, left, right (the arrows), a-z, 0-9, f1-f12; NONE for any other name.
KeyCode ScriptKeyCode(std::string_view name);

}  // namespace engine
