#pragma once
// The project's named layers and tags, read once from `ProjectSettings.json` at
// the asset root:
//
//   { "layers": ["Default", "TransparentFX", "", "Player", ...],   // index = layer number, "" unused
//     "tags":   ["Untagged", "Player", "Finish", ...] }
//
// The file is read on first use and again after the asset root changes. Without
// it (or when it is broken) the project has the layer "Default" and the tag
// "Untagged" only, after one warning.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProjectSettings {
public:
    static constexpr int MAX_LAYERS = 32;
    static const std::vector<std::string>& LayerNames();  // index = layer number
    static const std::vector<std::string>& TagNames();
    static bool HasTag(std::string_view tag);
    // Replaces what the file said (tests, tools); the file is not read again until
    // the asset root changes.
    static void Use(std::vector<std::string> layers, std::vector<std::string> tags);
};

class Layers {
public:
    // The layer number of `name`, or -1 when the project has no such layer.
    static int NameToLayer(std::string_view name);
    // The name of layer `layer`, or "" when it is unnamed or out of range.
    static std::string LayerToName(int layer);
};

class LayerMask {
public:
    // One bit per named layer; an unknown name adds no bit and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
