#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <string>

namespace engine {

char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int n;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(n) + 1;
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t MIN[] = {0, 0x80, 0x800, 0x10000};
    if (cp < MIN[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

namespace {

constexpr int MISSING_SPRITE = 1 << 30;

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseColor(std::string_view s, Color& out) {
    s = Trim(s);
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named NAMES[] = {{"white", 0xFFFFFF},  {"black", 0x000000},  {"red", 0xFF0000},
                                      {"green", 0x00FF00},  {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
                                      {"orange", 0xFF8000}, {"purple", 0xA020F0}, {"grey", 0x808080},
                                      {"gray", 0x808080}};
    for (const Named& n : NAMES)
        if (IEquals(s, n.name)) {
            out = Color::Hex(n.rgb);
            return true;
        }
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = Color::Hex(v, s.size() == 9);
    return true;
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, const Color& color, bool bold,
                   std::vector<RichChar>& out, const std::function<int(std::string_view)>& spriteByName) {
    out.clear();
    Color colors[16];
    int colorDepth = 0;
    colors[0] = color;
    int boldDepth = 0;
    auto push = [&](char32_t cp, int sprite = -1) {
        out.push_back({cp, sprite, colors[colorDepth], bold || boldDepth > 0});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view name = tag.substr(0, tag.find_first_of("= "));
                std::string_view arg;
                if (size_t eq = tag.find('='); eq != std::string_view::npos) arg = tag.substr(eq + 1);
                bool known = true;
                if (IEquals(tag, "b")) {
                    ++boldDepth;
                } else if (IEquals(tag, "/b")) {
                    boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                } else if (IEquals(tag, "/color")) {
                    colorDepth = colorDepth > 0 ? colorDepth - 1 : 0;
                } else if (IEquals(tag, "br")) {
                    push('\n');
                } else if (IEquals(name, "color")) {
                    Color c;
                    if (ParseColor(arg, c)) {
                        if (colorDepth < 15) ++colorDepth;
                        colors[colorDepth] = c;
                    } else {
                        known = false;
                    }
                } else if (IEquals(name, "sprite")) {
                    int index = -1;
                    std::string_view rest = tag.substr(name.size());
                    size_t eq = rest.find('=');
                    std::string_view key = eq == std::string_view::npos ? rest : Trim(rest.substr(0, eq));
                    std::string_view value =
                        eq == std::string_view::npos ? std::string_view{} : Trim(rest.substr(eq + 1));
                    if (eq != std::string_view::npos && (key.empty() || IEquals(key, "index"))) {
                        known = ParseInt(value, index);
                    } else if (eq != std::string_view::npos && IEquals(key, "name") && !value.empty()) {
                        index = spriteByName ? spriteByName(value) : -1;
                    } else {
                        known = false;
                    }
                    // A name the sheet does not have shows the missing-sprite mark.
                    if (known) push(0, index < 0 ? MISSING_SPRITE : index);
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        if (cp == '\r') continue;
        push(cp);
    }
}

}  // namespace engine
