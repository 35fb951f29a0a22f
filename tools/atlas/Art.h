#pragma once
// The game's UI art, one entry per sprite, drawn from vector descriptions.
#include <string>
#include <vector>

#include "tools/atlas/Raster.h"

namespace atlas {

struct SpriteArt {
    std::string name;
    Raster image;
    float border[4] = {0, 0, 0, 0};  // nine-slice insets: left, bottom, right, top
};

std::vector<SpriteArt> DrawAll();
// The shop's portraits, panels and skin names and the loading screen's title (ShopArt.cpp),
// the lettering in the game's font; added by DrawAll.
void DrawShopArt(std::vector<SpriteArt>& all);

// The text sprite sheet, in index order: <sprite=N> shows TEXT_SPRITES[N] (2 is the coin).
inline const std::vector<std::string> TEXT_SPRITES = {"key", "star", "coin", "check", "lock", "gear", "cart"};

}  // namespace atlas
