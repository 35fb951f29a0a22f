#pragma once
// Scene-wide drawing settings: the sky and the ambient light. Set by the game
// (the season's sky on every level load); read by the renderer every frame.
#include "engine/math/Math.h"

namespace engine {

class Material;

class RenderSettings {
public:
    // A material with MaterialShader::SKY, drawn behind everything when the camera
    // clears to the sky. None: the camera's background colour.
    static Material* skybox();
    static void SetSkybox(Material* m);
    // Light that reaches every lit surface from all sides.
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    // Back to no sky and the default ambient (tests).
    static void Reset();
};

}  // namespace engine
