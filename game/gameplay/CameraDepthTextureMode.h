#pragma once
// Gives the camera on its object the depth textures that shaders on the stage
// need (engine::DepthTextureMode flags: none 0, depth 1, depth and normals 2,
// motion vectors 4), once, on creation.
#include "engine/object/Component.h"

class CameraDepthTextureMode : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CameraDepthTextureMode";

    // Set on the template; public only so the template can reach it.
    int depthTextureMode = 0;

    void Awake() override;
};
