#pragma once
// Object templates: a tree of objects read from a JSON file under the asset root
// ("Prefabs/UI/MainMenu" is assets/Prefabs/UI/MainMenu.json), copied into the
// scene by Instantiate. The format is in docs/templates.md.
//
//   const ObjectTemplate* t = AssetStore::Load<ObjectTemplate>("Prefabs/UI/MainMenu");
//   GameObject* menu = t ? Instantiate(*t, canvas) : nullptr;
//
// A template is checked completely when it loads (structure, component types and
// fields, value types, tags, layers, references, placed templates): bad data gives
// one warning naming the file and the JSON pointer of the fault, and no template.
// Placed templates are expanded at load, so a copy is one walk over a flat list.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

class ObjectTemplate : public Asset {
public:
    // Templates placed inside templates, counting the outermost as 1.
    static constexpr int MAX_NESTING = 8;
    // Objects inside one another within one file.
    static constexpr int MAX_OBJECT_DEPTH = 64;
    // Brackets inside one another anywhere in a file.
    static constexpr int MAX_JSON_DEPTH = 200;
    // Objects in one template after expansion (a guard against runaway placement).
    static constexpr size_t MAX_OBJECTS = 100000;
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;

    struct FieldValue {
        const FieldInfo* field = nullptr;
        int fieldIndex = 0;  // registration order: fields are set in this order
        nlohmann::json value;
        int base = 0;                    // node that reference paths in `value` start from
        std::string where;               // "Prefabs/Pieces/Guard.json at /components/0/speed"
        std::vector<std::string> paths;  // reference paths found in `value`
    };
    struct ComponentSpec {
        const ComponentType* type = nullptr;
        bool enabled = true;
        std::vector<FieldValue> fields;
    };
    struct Node {
        std::string name = "GameObject";
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        bool traced = false;
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        int parent = -1;  // index into nodes(); every parent comes before its children
        std::vector<int> children;
        std::vector<ComponentSpec> components;
    };

    // Nodes in creation order; nodes()[0] is the root.
    const std::vector<Node>& nodes() const { return nodes_; }
    const Node& root() const { return nodes_.front(); }

    // Reads a template from its text. `path` is its resource path (for messages and
    // cycle checks); templates it places are loaded from the asset store. nullptr
    // after one warning when the data is bad.
    static std::unique_ptr<ObjectTemplate> Parse(const std::string& path, std::string_view text);

private:
    friend class TemplateCompiler;
    std::vector<Node> nodes_;
};

// A copy of `t` in the scene: under `parent` keeping the template's local
// placement, or at the scene root at the template's placement. The copy is named
// as the template's root. Awake (and OnEnable) run once the whole copy exists and
// its references are bound, for the objects that are active. nullptr after one
// warning when a reference cannot be bound (nothing of the copy stays in the
// scene), or when `parent` is destroyed.
GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);

}  // namespace engine
