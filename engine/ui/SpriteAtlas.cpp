/*
 * Builds a sprite atlas from a JSON table and the image beside it. Read checks the table's outline
 * and loads the image first, and a failure there gives nullptr; after that each entry is handled
 * by itself, so a bad one costs a warning and that sprite only. The optional plain-colour and
 * clear-margin data are checked against the border and size just read. The sprites point at the
 * image inside the atlas object, so their texture lasts no longer than the atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const bool registered = (SpriteAtlas::RegisterKind(), true);

// A sprite's plain-colour part. A table that does not fit the sprite (insets
// beyond the border or the size, a colour out of range) is ignored with a
// warning: the sprite is then drawn textured throughout, which is always right.
void ReadUniform(const nlohmann::json& u, Sprite& s, const std::filesystem::path& tableFile,
                 const std::string& name) {
    const auto& c = u.at("color");
    const auto& in = u.at("inset");
    int rgba[4] = {}, inset[4] = {};
    bool ok = c.is_array() && c.size() == 4 && in.is_array() && in.size() == 4;
    // A failed check ends the loop, so at(i) is not reached when the shape is wrong. Inset and
    // border share one order (left, bottom, right, top), which lets index i compare them.
    for (int i = 0; ok && i < 4; ++i) {
        rgba[i] = c.at(i).get<int>();
        inset[i] = in.at(i).get<int>();
        ok = rgba[i] >= 0 && rgba[i] <= 255 && inset[i] >= 0 && inset[i] <= s.border[i];
    }
    // The middle cell must exist for its colour to mean anything.
    ok = ok && s.border.x + s.border.z < s.width && s.border.y + s.border.w < s.height;
    // The comparison above is strict: borders of 48 and 48 on a sprite 96 pixels wide leave no
    // middle column, so the data is turned down.
    if (!ok) {
        Log::Warning("sprite atlas \"" + tableFile.string() + "\": sprite \"" + name +
                     "\": \"uniform\" does not fit the sprite, ignored");
        return;
    }
    s.uniform = true;
    s.uniformColor = Color(rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, rgba[3] / 255.f);
    s.uniformInset = Vec4(inset[0], inset[1], inset[2], inset[3]);
}

// A sprite's clear margins: only for a sprite without borders, and leaving some of it.
void ReadClear(const nlohmann::json& c, Sprite& s, const std::filesystem::path& tableFile,
               const std::string& name) {
    int m[4] = {};
    bool ok = c.is_array() && c.size() == 4 && s.border == Vec4(0);
    for (int i = 0; ok && i < 4; ++i) ok = (m[i] = c.at(i).get<int>()) >= 0;
    // At least one column and one row must remain: with width 10, margins of 4 and 5 pass, 5 and 5
    // do not.
    ok = ok && m[0] + m[2] < s.width && m[1] + m[3] < s.height;
    if (!ok) {
        Log::Warning("sprite atlas \"" + tableFile.string() + "\": sprite \"" + name +
                     "\": \"clear\" does not fit the sprite, ignored");
        return;
    }
    s.clearInset = Vec4(m[0], m[1], m[2], m[3]);
}
}  // namespace

void SpriteAtlas::RegisterKind() {
    AssetStore::RegisterKind<SpriteAtlas>(
        {".json"}, [](const std::string&, const std::filesystem::path& file) -> std::unique_ptr<Asset> {
            return Read(file);
        });
}

// The map's transparent comparator takes the string_view without building a string. Map nodes do
// not move, so the returned pointer stays valid as long as the atlas does.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Read(const std::filesystem::path& tableFile) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SpriteAtlas> {
        Log::Warning("sprite atlas \"" + tableFile.string() + "\": " + why);
        return nullptr;
    };
    std::ifstream in(tableFile);
    if (!in) return fail("cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        return fail(std::string("bad JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("image") || !j["image"].is_string() || !j.contains("sprites") ||
        !j["sprites"].is_object())
        return fail("expected \"image\" and \"sprites\"");
    std::string imageName = j["image"].get<std::string>();
    // The image sits beside the table; a name that could leave the folder is refused.
    if (imageName.empty() || imageName.find('/') != std::string::npos ||
        imageName.find('\\') != std::string::npos || imageName.find("..") != std::string::npos)
        return fail("image name \"" + imageName + "\" refused");
    // Made before the sprites because each takes the address of its image; handing on the
    // unique_ptr does not move the atlas itself.
    auto atlas = std::make_unique<SpriteAtlas>();
    if (!atlas->image.LoadFile(tableFile.parent_path() / imageName)) return fail("image missing");
    const int w = atlas->image.width(), h = atlas->image.height();
    for (auto& [name, e] : j["sprites"].items()) {
        try {
            Sprite s;
            s.name = name;
            s.texture = &atlas->image;
            s.x = e.at("x").get<int>();
            s.y = e.at("y").get<int>();
            s.width = e.at("w").get<int>();
            s.height = e.at("h").get<int>();
            // Sprites that pass this check have uvs within 0..1.
            if (s.x < 0 || s.y < 0 || s.width <= 0 || s.height <= 0 || s.x + s.width > w ||
                s.y + s.height > h) {
                Log::Warning("sprite atlas \"" + tableFile.string() + "\": sprite \"" + name +
                             "\" lies outside the image");
                continue;
            }
            if (e.contains("border")) {
                auto& b = e["border"];
                s.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                            b.at(3).get<float>()};
            }
            if (e.contains("pivot")) s.pivot = {e["pivot"].at(0).get<float>(), e["pivot"].at(1).get<float>()};
            // Sprite::size() divides by this, so the floor keeps it from being zero or negative.
            if (e.contains("pixelsPerUnit"))
                s.pixelsPerUnit = std::max(1e-3f, e["pixelsPerUnit"].get<float>());
            // Both readers compare with the border and size, so they must run after those fields
            // are set.
            if (e.contains("uniform")) ReadUniform(e["uniform"], s, tableFile, name);
            if (e.contains("clear")) ReadClear(e["clear"], s, tableFile, name);
            atlas->sprites_.emplace(name, s);
        } catch (const std::exception& ex) {
            Log::Warning("sprite atlas \"" + tableFile.string() + "\": sprite \"" + name +
                         "\": " + ex.what());
        }
    }
    return atlas;
}

}  // namespace engine
