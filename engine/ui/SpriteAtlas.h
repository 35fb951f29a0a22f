#pragma once
// An atlas: one PNG and its sprite table (JSON, written by tools/atlas):
//   { "image": "UI.png", "sprites": { "coin": { "x": 0, "y": 0, "w": 96, "h": 96,
//     "border": [l, b, r, t], "pivot": [0.5, 0.5],
//     "uniform": { "color": [r, g, b, a], "inset": [l, b, r, t] }, "clear": [l, b, r, t] }, ... } }
// ("uniform", bytes 0..255: see Sprite::uniform; "clear": Sprite::clearInset).
// Loaded by resource path ("Sprites/UI" for Sprites/UI.json).
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    Image image;
    const Sprite* Find(std::string_view name) const;
    const std::map<std::string, Sprite, std::less<>>& sprites() const { return sprites_; }
    // Parses a table; `imageFile` is read relative to `tableFile`'s folder.
    static std::unique_ptr<SpriteAtlas> Read(const std::filesystem::path& tableFile);
    static void RegisterKind();

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
