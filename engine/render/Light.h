#pragma once
// The scene's directional light: shines along its transform's forward. The first
// enabled one lights the scene; lit materials get it plus the ambient light of
// RenderSettings.
#include "engine/math/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

class Light : public ListedComponent<Light> {
public:
    static constexpr const char* TYPE_NAME = "Light";

    Color color = Color::White();
    float intensity = 1.f;

    static Light* main();
    // Unit direction the light travels in (world).
    Vec3 direction() const;
};

}  // namespace engine
