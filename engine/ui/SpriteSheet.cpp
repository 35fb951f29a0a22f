/*
 * Loads the numbered list of sprites that texts show inline. A sprite's number is its position in
 * the table, so Read keeps the order of the entries, and it rejects the whole table if one entry
 * is malformed, as leaving one out would renumber those after it. Default looks up the shared
 * sheet by a fixed path.
 */
#include "engine/ui/SpriteSheet.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const char* const DEFAULT_SHEET = "Sprites/TextSprites";

const bool registered = [] {
    AssetStore::RegisterKind<SpriteSheet>(
        {".json"}, [](const std::string&, const std::filesystem::path& file) -> std::unique_ptr<Asset> {
            return SpriteSheet::Read(file);
        });
    return true;
}();
}  // namespace

// Linear search: the first of two equal names wins, and -1 means no such name.
int SpriteSheet::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

SpriteSheet* SpriteSheet::Default() {
    SpriteSheet* s = AssetStore::Load<SpriteSheet>(DEFAULT_SHEET);
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        Log::Warning(std::string("text sprite sheet \"") + DEFAULT_SHEET + "\" is missing");
    }
    return s;
}

std::unique_ptr<SpriteSheet> SpriteSheet::Read(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SpriteSheet> {
        Log::Warning("text sprite sheet \"" + file.string() + "\": " + why);
        return nullptr;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        std::string atlas = j.at("atlas").get<std::string>();
        auto sheet = std::make_unique<SpriteSheet>();
        for (auto& e : j.at("sprites")) {
            Entry entry;
            entry.name = e.at("name").get<std::string>();
            entry.scale = e.value("scale", 1.f);
            entry.yOffset = e.value("yOffset", 0.f);
            // Joins to a path such as "Sprites/UI#coin". An unknown name gives a placeholder
            // sprite, so the entry keeps its number.
            entry.sprite = Sprite::Load(atlas + "#" + entry.name);
            sheet->entries.push_back(std::move(entry));
        }
        return sheet;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace engine
