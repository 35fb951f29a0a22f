#pragma once
// The current frame as a picture, in a window or offscreen (SDL_VIDEODRIVER=
// offscreen, no display needed). Goes through the current Renderer.
//
//   Screenshot::Request("shot.png");  // written at the end of the next drawn frame
//   engine.Tick(dt);
//
// Capture/Save read the frame drawn by the last Render and must run before that
// frame is presented (after Engine::Tick, before Window::Present; tests and the
// offscreen path never present).
#include <filesystem>

namespace engine {

class Image;

namespace Screenshot {
bool Capture(Image& out);
bool Save(const std::filesystem::path& file);
// False when there is no renderer to write it.
bool Request(const std::filesystem::path& file);
}  // namespace Screenshot

}  // namespace engine
