/*
 * Reads the current renderer's frame into an Image or a PNG at once, or hands the renderer a path
 * to write later; without a renderer these calls return false.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine::Screenshot {

bool Capture(Image& out) {
    Renderer* r = Renderer::Current();
    return r && r->ReadFrame(out);
}

bool Save(const std::filesystem::path& file) {
    Image img;
    if (!Capture(img)) {
        Log::Warning("screenshot \"" + file.string() + "\": no frame has been drawn");
        return false;
    }
    return img.SavePNG(file);
}

bool Request(const std::filesystem::path& file) {
    Renderer* r = Renderer::Current();
    if (!r) {
        Log::Warning("screenshot \"" + file.string() + "\": no renderer");
        return false;
    }
    // True means the path was handed over, not that a file exists yet.
    r->RequestScreenshot(file);
    return true;
}

}  // namespace engine::Screenshot
