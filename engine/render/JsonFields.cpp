#include "engine/render/JsonFields.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("could not read \"" + file.string() + "\"");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("\"" + file.string() + "\" is not valid JSON: " + e.what());
        return false;
    }
    return true;
}

}  // namespace engine
