#pragma once
// The numbered sprites a text can show inline with <sprite=N> (sprite 2 is the
// coin in the game's sheet). Written by tools/atlas as JSON:
//   { "atlas": "Sprites/UI", "sprites": [ { "name": "key", "scale": 1, "yOffset": 0 }, ... ] }
// Loaded by resource path; texts without a sheet of their own use "Sprites/TextSprites".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSheet : public Asset {
public:
    struct Entry {
        std::string name;
        Sprite* sprite = nullptr;
        float scale = 1;    // height in ems of the text
        float yOffset = 0;  // ems, up
    };
    std::vector<Entry> entries;

    const Entry* Get(int index) const {
        return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(index)]
                                                                      : nullptr;
    }
    int IndexOf(std::string_view name) const;

    // "Sprites/TextSprites", or nullptr after one warning.
    static SpriteSheet* Default();
    static std::unique_ptr<SpriteSheet> Read(const std::filesystem::path& file);
};

}  // namespace engine
