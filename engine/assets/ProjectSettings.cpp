/*
 * Supplies the project's layer and tag names and converts between layer names, numbers and bit
 * masks. Lookups go through Current, which reads the settings file when nothing is loaded or the
 * asset root differs from the one last read. Use fills the same per-engine state directly, so
 * later lookups see its names without touching the file.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

struct Settings {
    std::vector<std::string> layers{"Default"};
    std::vector<std::string> tags{"Untagged"};
    std::filesystem::path loadedFor;  // the asset root the tables were read for
    bool loaded = false;
};

// This engine's (see engine/core/Services.h).
Settings& S() {
    return EngineServices::Current().Get<Settings>();
}

// Collects into a local list and moves it to out only on success. With a limit of 32, a list of 33
// layers gives the fault "more than 32 layers".
bool ReadNames(const nlohmann::json& j, const char* key, size_t maxCount, std::vector<std::string>& out,
               std::string& fault) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return fault = std::string("\"") + key + "\" is not a list", false;
    if (it->size() > maxCount)
        return fault = std::string("more than ") + std::to_string(maxCount) + " " + key, false;
    std::vector<std::string> names;
    for (const auto& n : *it) {
        if (!n.is_string())
            return fault = std::string("\"") + key + "\" holds a value that is not a string", false;
        names.push_back(n.get<std::string>());
    }
    out = std::move(names);
    return true;
}

void Load(Settings& s) {
    // Defaults go in first, so every failure below leaves them in place and no names from a
    // previous asset root survive.
    s.layers = {"Default"};
    s.tags = {"Untagged"};
    std::filesystem::path file = AssetStore::Root() / "ProjectSettings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("no project settings at " + file.string() + ": only the layer Default and tag Untagged");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string fault;
    try {
        nlohmann::json j = nlohmann::json::parse(text.str());
        if (!j.is_object()) {
            fault = "not a JSON object";
        } else {
            // Both lists must be valid before either is stored; good layers beside broken tags
            // change nothing.
            std::vector<std::string> layers, tags;
            if (ReadNames(j, "layers", ProjectSettings::MAX_LAYERS, layers, fault) &&
                ReadNames(j, "tags", 1024, tags, fault)) {
                s.layers = std::move(layers);
                s.tags = std::move(tags);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        fault = std::string("malformed JSON: ") + e.what();
    }
    if (!fault.empty()) Log::Warning("project settings " + file.string() + " ignored: " + fault);
}

const Settings& Current() {
    Settings& s = S();
    if (!s.loaded || s.loadedFor != AssetStore::Root()) {
        // Marked before reading, so a missing or broken file warns once per asset root and not on
        // every lookup.
        s.loaded = true;
        s.loadedFor = AssetStore::Root();
        Load(s);
    }
    return s;
}

}  // namespace

// Returns the live table, not a copy: a later reload or Use replaces its contents, so don't hold
// on to elements across either.
const std::vector<std::string>& ProjectSettings::LayerNames() {
    return Current().layers;
}

const std::vector<std::string>& ProjectSettings::TagNames() {
    return Current().tags;
}

bool ProjectSettings::HasTag(std::string_view tag) {
    const auto& tags = Current().tags;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void ProjectSettings::Use(std::vector<std::string> layers, std::vector<std::string> tags) {
    Settings& s = S();
    // Extra layers are dropped because a mask has 32 bits, and GetMask shifts by the layer number.
    if (layers.size() > MAX_LAYERS) layers.resize(MAX_LAYERS);
    s.layers = std::move(layers);
    s.tags = std::move(tags);
    s.loaded = true;
    // Without recording the root, the next lookup could see a mismatch and read the file over
    // these names.
    s.loadedFor = AssetStore::Root();
}

int Layers::NameToLayer(std::string_view name) {
    // Unused layers are stored as "", so an empty name would otherwise match the first unused
    // slot.
    if (name.empty()) return -1;
    const auto& layers = ProjectSettings::LayerNames();
    // If a name occurs twice, the lowest number wins.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    const auto& layers = ProjectSettings::LayerNames();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return "";
    return layers[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = Layers::NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer named \"" + std::string(n) + "\"");
            continue;
        }
        // With Default at 0 and Player at 3, the mask is 1 | 8 = 9. The shift is unsigned so that
        // layer 31 can use the top bit; the returned int is then negative.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
