/*
 * Resolves sprite paths to Sprite objects held by the asset store. Load asks the store first,
 * where the loader registered here at start-up serves whole PNGs; on a miss it copies the sprite
 * out of its atlas, or fills in a placeholder, and puts the result back under the full path. Later
 * loads of that path then end at the first lookup.
 */
#include "engine/ui/Sprite.h"

#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {
// A whole PNG as one sprite.
class ImageSprite : public Sprite {
public:
    Image image;
};

const bool registered = [] {
    AssetStore::RegisterKind<Sprite>(
        {".png"}, [](const std::string&, const std::filesystem::path& file) -> std::unique_ptr<Asset> {
            auto s = std::make_unique<ImageSprite>();
            if (!s->image.OpenFile(file)) return nullptr;
            // The sprite points at the image inside its own heap object, so the address holds
            // while the unique_ptr is passed on; a copy would still point here.
            s->texture = &s->image;
            s->width = s->image.width();
            s->height = s->image.height();
            s->name = file.stem().string();
            return s;
        });
    return true;
}();
}  // namespace

Vec4 Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Rows count from the top but v runs up, so y is flipped: in a texture 64 pixels high, y 16
    // and height 16 give vMin 1 - 32/64 = 0.5 and vMax 1 - 16/64 = 0.75.
    return {x / tw, 1.f - (y + height) / th, (x + width) / tw, 1.f - y / th};
}

const Image* Sprite::PlaceholderTexture() {
    static std::unique_ptr<Image> img = [] {
        auto i = std::make_unique<Image>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = i->Pixel(x, y);
                bool m = ((x / 4) + (y / 4)) % 2 == 0;
                p[0] = 255;
                p[1] = m ? 0 : 255;
                p[2] = 255;
                p[3] = 255;
            }
        return i;
    }();
    return img.get();
}

namespace {
void MakePlaceholder(Sprite& s) {
    s.texture = Sprite::PlaceholderTexture();
    s.width = s.height = 8;
    s.pixelsPerUnit = 8.f / 64.f;  // shows as 64 x 64 canvas units
    s.placeholder = true;
}
}  // namespace

const Sprite* Sprite::Placeholder() {
    static Sprite s = [] {
        Sprite p;
        MakePlaceholder(p);
        p.name = "placeholder";
        return p;
    }();
    return &s;
}

Sprite* Sprite::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    // Found before (or a plain PNG): the store has it.
    size_t hash = path.find('#');
    if (hash == std::string_view::npos) {
        if (Sprite* s = AssetStore::Load<Sprite>(path)) return s;
    } else if (Sprite* s = AssetStore::Load<Sprite>(path)) {
        return s;
    }
    auto copy = std::make_unique<Sprite>();
    if (hash != std::string_view::npos) {
        const SpriteAtlas* atlas = AssetStore::Load<SpriteAtlas>(path.substr(0, hash));
        const Sprite* found = atlas ? atlas->Find(path.substr(hash + 1)) : nullptr;
        if (found) {
            *copy = *found;
            // The copy still points at the atlas's image, so the atlas must outlive it.
            return AssetStore::Put<Sprite>(path, std::move(copy));
        }
        Log::Warning("sprite \"" + std::string(path) + "\" not found" + (atlas ? "" : " (no such atlas)"));
    } else {
        Log::Warning("sprite \"" + std::string(path) + "\" not found");
    }
    // Storing the placeholder under the failed path keeps a second load from warning again.
    MakePlaceholder(*copy);
    copy->name = std::string(path);
    return AssetStore::Put<Sprite>(path, std::move(copy));
}

}  // namespace engine
