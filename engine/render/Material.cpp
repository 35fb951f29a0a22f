/*
 * Turns JSON files into materials, registers the loaders for materials and images, and builds the
 * shared fallback objects. LoadMaterial starts from a default Material and overwrites the fields
 * present in the file, passing one JsonFields through every read so that the first fault is the
 * one reported. A bad field refuses the whole material, while a missing texture only swaps in the
 * placeholder image.
 */
#include "engine/render/Material.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/JsonFields.h"

namespace engine {

template <>
struct EnumNames<BlendMode> {
    // Same order as the enumerators of BlendMode: a new mode needs its name at the same position.
    static constexpr const char* names[] = {"OPAQUE", "ALPHA", "FADE", "ADDITIVE"};
};
template <>
struct EnumNames<TextureFilter> {
    static constexpr const char* names[] = {"LINEAR", "NEAREST"};
};
template <>
struct EnumNames<MaterialShader> {
    static constexpr const char* names[] = {"STANDARD", "SKY", "HIDDEN"};
};

bool Material::IsTransparent() const {
    switch (blend) {
        case BlendMode::OPAQUE:
            return false;
        case BlendMode::FADE:
            // The margin treats an alpha a rounding error below 1 as opaque: 0.9995 stays in the
            // opaque pass, 0.99 goes to the transparent one.
            return color.a < 0.999f;
        case BlendMode::ALPHA:
        case BlendMode::ADDITIVE:
            return true;
    }
    return false;
}

Material* Material::Placeholder() {
    // Built on the first call and kept for the rest of the run. Callers share the one object, so a
    // change made through the pointer shows wherever it is used.
    static Material* m = [] {
        auto* p = new Material();
        p->name = "Missing";
        p->color = {1, 0, 1, 1};
        p->lit = false;
        return p;
    }();
    return m;
}

Material* Material::Default() {
    static Material* m = [] {
        // Opaque, white and lit come from Material's member initialisers; changing those changes
        // this material too.
        auto* p = new Material();
        p->name = "Default";
        return p;
    }();
    return m;
}

Image* PlaceholderTexture() {
    static Image* img = [] {
        auto* i = new Image(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                uint8_t* p = i->Pixel(x, y);
                p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
            }
        return i;
    }();
    return img;
}

namespace {

bool ReadSky(const nlohmann::json& j, SkyParams& sky, JsonFields& f) {
    const std::string at = "/sky";
    if (!j.is_object()) {
        // No Read has set the pointer to this field yet, so it is set by hand; otherwise the
        // message would name whichever field was read last.
        f.At(at);
        f.Fail("expected an object");
        return false;
    }
    // Results of the single calls are ignored here and below: JsonFields remembers the first
    // fault, and later ones do not replace it. An unknown key \"sunsize\" gives \"/sky/sunsize:
    // unknown field\", even if a value after it is bad as well.
    f.OnlyKeys(j,
               {"top", "horizon", "bottom", "topExponent", "bottomExponent", "sunColor", "sunSize", "sunGlow",
                "sunGlowStrength", "sunDirection"},
               at);
    f.Read(j, "top", sky.top, at);
    f.Read(j, "horizon", sky.horizon, at);
    f.Read(j, "bottom", sky.bottom, at);
    f.Read(j, "topExponent", sky.topExponent, at);
    f.Read(j, "bottomExponent", sky.bottomExponent, at);
    f.Read(j, "sunColor", sky.sunColor, at);
    f.Read(j, "sunSize", sky.sunSize, at);
    f.Read(j, "sunGlow", sky.sunGlow, at);
    f.Read(j, "sunGlowStrength", sky.sunGlowStrength, at);
    f.Read(j, "sunDirection", sky.sunDirection, at);
    return !f.failed();
}

std::unique_ptr<Asset> LoadMaterial(const std::string& path, const std::filesystem::path& file) {
    nlohmann::json j;
    if (!ReadJsonFile(file, j)) return nullptr;
    auto m = std::make_unique<Material>();
    m->name = file.stem().string();
    JsonFields f;
    if (!j.is_object()) {
        // With no pointer set, the message reads \"/: expected an object\".
        f.Fail("expected an object");
    } else {
        f.OnlyKeys(j, {"shader", "color", "texture", "tiling", "offset", "filter", "blend", "lit", "emission",
                       "doubleSided", "softParticles", "sky"});
        f.Read(j, "shader", m->shader);
        f.Read(j, "color", m->color);
        f.Read(j, "tiling", m->textureScale);
        f.Read(j, "offset", m->textureOffset);
        f.Read(j, "filter", m->filter);
        f.Read(j, "blend", m->blend);
        f.Read(j, "lit", m->lit);
        f.Read(j, "emission", m->emission);
        f.Read(j, "doubleSided", m->doubleSided);
        f.Read(j, "softParticles", m->softParticles);
        // The contains test matters, because operator[] on a non-const json object would insert a
        // null \"sky\", which ReadSky would then refuse.
        if (j.contains("sky")) ReadSky(j["sky"], m->sky, f);
        std::string texture;
        f.Read(j, "texture", texture);
        // The texture is loaded last and only if all fields were good, so a refused material does
        // not load an image for nothing. An absent or empty name leaves mainTexture null, which
        // means plain colour.
        if (!f.failed() && !texture.empty()) {
            m->mainTexture = AssetStore::Load<Image>(texture);
            if (!m->mainTexture) {
                // Still a usable material: the missing texture shows as magenta.
                Log::Warning("material \"" + path + "\": texture \"" + texture + "\" not found");
                m->mainTexture = PlaceholderTexture();
            }
        }
    }
    if (f.failed()) {
        Log::Warning("material \"" + path + "\" (" + file.string() + ") refused at " + f.message());
        return nullptr;
    }
    return m;
}

std::unique_ptr<Asset> LoadImage(const std::string&, const std::filesystem::path& file) {
    auto img = std::make_unique<Image>();
    // Only the size is read here; the pixels are decoded when something first asks for them.
    if (!img->OpenFile(file)) return nullptr;
    return img;
}

// Initialising this constant runs the registration at program start; its value is not used.
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterKind<Material>({".json"}, &LoadMaterial);
    AssetStore::RegisterKind<Image>({".png", ".jpg"}, &LoadImage);
    return true;
}();

}  // namespace

}  // namespace engine
