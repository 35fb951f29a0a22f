#pragma once
// Resource path prefixes and game-wide counts. Paths are relative to the asset
// root and carry no extension.
class Const {
public:
    static constexpr const char* UI_PATH = "Prefabs/UI/";
    static constexpr const char* SFX_PATH = "Audio/SFX/";
    static constexpr const char* BGM_PATH = "Audio/BGM/";
    static constexpr const char* PARTICLE_PATH = "Prefabs/VFX/";
    static constexpr const char* STAGE_PATH = "Prefabs/Stages/Stage";        // + stage number, no separator
    static constexpr const char* ENVIRONMENT_PATH = "Prefabs/Environment/";  // + season index
    static constexpr const char* ENVIRONMENT_PATH_OUTSIDE = "Prefabs/Environment/Outside/";
    static constexpr const char* ITEM_PATH = "Prefabs/Items/";
    static constexpr const char* BASE_PATH = "Prefabs/Bases/";
    static constexpr const char* FOOD_VISUAL_PATH = "Visual/";

    static constexpr int TOTAL_SFX = 8;
    static constexpr int TOTAL_BGM = 1;
    static constexpr int TOTAL_SKIN = 6;
    static constexpr int TOTAL_LEVEL = 25;
    static constexpr int SAMPLE_SIZE = 1024;
    static constexpr int TOTAL_BGCOLOR = 6;
    static constexpr int TOTAL_COLOR = 8;
    static constexpr int MAX_ENVIRONMENT = 30;
};
