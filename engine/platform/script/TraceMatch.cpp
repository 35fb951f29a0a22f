#include "engine/platform/script/TraceMatch.h"

namespace engine {

bool JsonContains(const nlohmann::ordered_json& value, const nlohmann::ordered_json& pattern) {
    if (pattern.is_object()) {
        if (!value.is_object()) return false;
        for (auto& [key, want] : pattern.items()) {
            auto have = value.find(key);
            if (have == value.end() || !JsonContains(*have, want)) return false;
        }
        return true;
    }
    if (pattern.is_array()) {
        if (!value.is_array() || value.size() != pattern.size()) return false;
        for (size_t i = 0; i < pattern.size(); ++i)
            if (!JsonContains(value[i], pattern[i])) return false;
        return true;
    }
    return value == pattern;
}

bool EventMatches(const nlohmann::ordered_json& event, std::string_view kind,
                  const std::vector<std::pair<std::string, std::string>>& fields) {
    auto ev = event.find("ev");
    if (ev == event.end() || !ev->is_string() || ev->get_ref<const std::string&>() != kind) return false;
    for (const auto& [rawName, text] : fields) {
        bool contains = !rawName.empty() && rawName.back() == '~';
        std::string name = contains ? rawName.substr(0, rawName.size() - 1) : rawName;
        auto field = event.find(name);
        if (field == event.end()) return false;
        if (field->is_string()) {
            const auto& s = field->get_ref<const std::string&>();
            if (contains ? s.find(text) == std::string::npos : s != text) return false;
            continue;
        }
        if (contains) return false;
        auto want = nlohmann::ordered_json::parse(text, nullptr, false);
        if (want.is_discarded() || *field != want) return false;
    }
    return true;
}

}  // namespace engine
