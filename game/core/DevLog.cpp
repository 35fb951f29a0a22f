#include "game/core/DevLog.h"

#include "engine/core/Log.h"
#include "game/core/PrefsExt.h"

void DevLog::WriteInfo(std::string_view text) {
    engine::Log::Info(text);
}
void DevLog::WriteWarning(std::string_view text) {
    engine::Log::Warning(text);
}
void DevLog::WriteError(std::string_view text) {
    engine::Log::Error(text);
}

void DevLog::SetBool(std::string_view name, bool booleanValue) {
    PrefsExt::SetBool(name, booleanValue);
}
bool DevLog::GetBool(std::string_view name) {
    return PrefsExt::GetBool(name);
}
bool DevLog::GetBool(std::string_view name, bool defaultValue) {
    return PrefsExt::GetBool(name, defaultValue);
}
