#include "engine/platform/script/ScriptKeys.h"

#include <charconv>

namespace engine {

KeyCode ScriptKeyCode(std::string_view name) {
    struct Named {
        std::string_view name;
        KeyCode key;
    };
    static constexpr Named NAMED[] = {
        {"back", KeyCode::APP_BACK},     {"escape", KeyCode::ESCAPE},   {"return", KeyCode::RETURN},
        {"space", KeyCode::SPACE},       {"tab", KeyCode::TAB},         {"backspace", KeyCode::BACKSPACE},
        {"up", KeyCode::UP_ARROW},       {"down", KeyCode::DOWN_ARROW}, {"left", KeyCode::LEFT_ARROW},
        {"right", KeyCode::RIGHT_ARROW},
    };
    for (const auto& n : NAMED)
        if (n.name == name) return n.key;
    auto offset = [](KeyCode base, int i) { return static_cast<KeyCode>(static_cast<int>(base) + i); };
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return offset(KeyCode::A, c - 'a');
        if (c == '0') return KeyCode::ALPHA0;
        if (c >= '1' && c <= '9') return offset(KeyCode::ALPHA1, c - '1');
    }
    if ((name.size() == 2 || name.size() == 3) && name[0] == 'f' && name[1] != '0') {
        int n = 0;
        auto [ptr, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && ptr == name.data() + name.size() && n >= 1 && n <= 12)
            return offset(KeyCode::F1, n - 1);
    }
    return KeyCode::NONE;
}

}  // namespace engine
