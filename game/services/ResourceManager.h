#pragma once
// Lookup tables of colours, names, meshes and materials set on the scene. Its
// tables come with the environment pieces.
#include "game/core/SingletonComponent.h"

class ResourceManager : public SingletonComponent<ResourceManager> {
public:
    static constexpr const char* TYPE_NAME = "ResourceManager";
};
