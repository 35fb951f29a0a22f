/*
 * Keeps the scene's sky material and ambient colour in one State fetched from the current
 * EngineServices at each call, so no caller should expect values set under one engine to appear
 * under another.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Services.h"

namespace engine {

namespace {
constexpr Color DEFAULT_AMBIENT{0.38f, 0.40f, 0.45f, 1.f};
struct State {
    Material* skybox = nullptr;
    Color ambient = DEFAULT_AMBIENT;
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}
}  // namespace

Material* RenderSettings::skybox() {
    return S().skybox;
}
void RenderSettings::SetSkybox(Material* m) {
    S().skybox = m;
}
Color RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    S().ambient = c;
}
void RenderSettings::Reset() {
    S() = State{};
}

}  // namespace engine
