#include "game/core/PrefsExt.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/core/FloatChars.h"
#include "engine/prefs/Prefs.h"

namespace {

std::string DoubleText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    double back = 0;
    auto [end, ec] = engine::DoubleFromChars(text, text + std::char_traits<char>::length(text), back);
    (void)end;
    if (ec != std::errc() || back != value) std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool ParseDouble(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = engine::DoubleFromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void PrefsExt::SetBool(std::string_view name, bool booleanValue) {
    engine::Prefs::Current().SetInt(name, booleanValue ? 1 : 0);
}

bool PrefsExt::GetBool(std::string_view name) {
    return engine::Prefs::Current().GetInt(name, 0) == 1;
}

bool PrefsExt::GetBool(std::string_view name, bool defaultValue) {
    engine::Prefs& prefs = engine::Prefs::Current();
    if (!prefs.HasKey(name)) return defaultValue;
    return prefs.GetInt(name, 0) == 1;
}

void PrefsExt::SetDouble(std::string_view key, double value) {
    engine::Prefs::Current().SetString(key, DoubleText(value));
}

double PrefsExt::GetDouble(std::string_view key, double defaultValue) {
    std::string text = engine::Prefs::Current().GetString(key, DoubleText(defaultValue));
    if (text.empty()) return 0;
    double value = 0;
    return ParseDouble(text, value) ? value : defaultValue;
}
