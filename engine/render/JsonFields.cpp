/*
 * Reads a whole file and parses it as JSON, turning either failure into a warning and false.
 */
#include "engine/render/JsonFields.h"

#include <limits>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text, error;
    if (!ReadWholeFile(file, std::numeric_limits<size_t>::max(), text, error)) {
        Log::Warning("could not read \"" + file.string() + "\"");
        return false;
    }
    try {
        // parse throws on malformed text before the assignment happens, so `out` keeps its old
        // value on failure.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("\"" + file.string() + "\" is not valid JSON: " + e.what());
        return false;
    }
    return true;
}

}  // namespace engine
