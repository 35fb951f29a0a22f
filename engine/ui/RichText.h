#pragma once
// Rich-text markup, parsed into characters with their style. Known tags:
//   <b> </b>                      bold
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> </color>   colour (nested tags stack)
//   <sprite=N> <sprite index=N> <sprite name="coin">          an inline sprite
//   <br>                          a line break
// Anything else between angle brackets (an unknown tag, a lone '<') is shown as
// written. Invalid UTF-8 becomes U+FFFD.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct RichChar {
    char32_t codePoint = 0;  // '\n' for a line break; 0 for a sprite
    int sprite = -1;         // >= 0: index into the text's sprite sheet
    Color color;
    bool bold = false;
};

// Appends to `out` (cleared first). `spriteByName` resolves <sprite name=...>; -1 when unknown.
void ParseRichText(std::string_view text, bool rich, const Color& color, bool bold,
                   std::vector<RichChar>& out, const std::function<int(std::string_view)>& spriteByName = {});

// One code point from `s` at `i` (advanced past it).
char32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
