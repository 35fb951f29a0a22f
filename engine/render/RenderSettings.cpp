#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
constexpr Color DEFAULT_AMBIENT{0.38f, 0.40f, 0.45f, 1.f};
struct State {
    Material* skybox = nullptr;
    Color ambient = DEFAULT_AMBIENT;
};
State& S() {
    static State s;
    return s;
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
