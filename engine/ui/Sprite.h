#pragma once
// A sprite: a rectangle of a texture, with nine-slice borders. Sprites live in
// atlases made at build time (tools/atlas); templates and code name them as
// "<atlas path>#<sprite name>", e.g. "Sprites/UI#coin". A path without '#' names
// a whole PNG ("Sprites/Skins/Skin0" for Sprites/Skins/Skin0.png).
//
// A name that cannot be found gives a visible placeholder (magenta and white
// checks) and one warning per path, never nullptr, so a mistyped template shows.
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldCodec.h"
#include "engine/math/Math.h"

namespace engine {

class Image;

class Sprite : public Asset {
public:
    const Image* texture = nullptr;
    std::string name;
    // Pixel rectangle in `texture`, origin top left (rows as stored).
    int x = 0, y = 0, width = 0, height = 0;
    // Nine-slice insets in pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};
    Vec2 pivot{0.5f, 0.5f};
    // Texture pixels per canvas unit (the art is drawn for the 1080 x 1920 reference).
    float pixelsPerUnit = 1;
    bool placeholder = false;
    // Where the atlas found the sprite's middle one colour (straight alpha, as stored):
    // the middle cell and, reaching out from it into the border strips, `uniformInset`
    // (left, bottom, right, top in pixels, each at most the border; all 0 with no
    // border: the whole sprite). Drawn as plain colour, that part looks the same and
    // costs no texture fetch.
    bool uniform = false;
    Color uniformColor = Color::White();
    Vec4 uniformInset{0, 0, 0, 0};
    // A sprite without borders: the edge columns and rows where it is fully clear (left,
    // bottom, right, top in pixels), bilinear reach included. A simple image leaves them
    // out of its quad: they add nothing to the picture and would cost a fetch and a blend.
    Vec4 clearInset{0, 0, 0, 0};

    // Uvs with v up (0 at the bottom of the texture): (uMin, vMin, uMax, vMax).
    Vec4 uv() const;
    // Outer size in canvas units.
    Vec2 size() const { return Vec2(width, height) / pixelsPerUnit; }

    // Cached; never nullptr (see above). An empty path gives nullptr without a warning.
    static Sprite* Load(std::string_view path);
    // The shared placeholder texture, and a sprite showing it.
    static const Image* PlaceholderTexture();
    static const Sprite* Placeholder();
};

// Template fields of sprite type go through Sprite::Load, so "Sprites/UI#coin" works.
template <>
struct FieldCodec<Sprite*, void> {
    static bool Read(const nlohmann::json& v, Sprite*& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) return ctx.Fail("expected a sprite path"), false;
        const std::string& s = v.get_ref<const std::string&>();
        if (const char* why = AssetStore::PathFault(std::string_view(s).substr(0, s.find('#'))))
            return ctx.Fail("sprite path \"" + s + "\" refused: " + why), false;
        if (ctx.IsChecking()) return true;  // checked at load; loaded when a copy is made
        out = Sprite::Load(s);
        return true;
    }
};

}  // namespace engine
