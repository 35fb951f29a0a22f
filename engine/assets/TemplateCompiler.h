#pragma once
// Turns the text of one template file into an ObjectTemplate: checks every key and
// value, expands the templates it places (with their overrides) and checks every
// reference against the finished tree. Used by ObjectTemplate::Parse; internal to
// engine/assets.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"

namespace engine {

class TemplateCompiler {
public:
    explicit TemplateCompiler(std::string path);
    ~TemplateCompiler();
    TemplateCompiler(const TemplateCompiler&) = delete;
    TemplateCompiler& operator=(const TemplateCompiler&) = delete;

    // nullptr when the data is bad; fault() then says where and why.
    std::unique_ptr<ObjectTemplate> Compile(std::string_view text);
    const std::string& fault() const { return fault_; }

    // Reads a whole file of at most `maxBytes`; false with a reason in `error`.
    static bool ReadFile(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                         std::string& error);

private:
    using json = nlohmann::json;
    using Node = ObjectTemplate::Node;

    bool Fail(const std::string& ptr, const std::string& message);
    bool FailRaw(std::string text);
    std::string Where(const std::string& ptr) const;

    bool CompileNode(const json& j, const std::string& ptr, int parent, int depth);
    int AddNode(int parent, const std::string& ptr);
    int Place(const json& path, const std::string& ptr, int parent);
    bool SetProperty(int node, const std::string& key, const json& v, const std::string& ptr);
    bool CompileComponent(const json& j, const std::string& ptr, int node);
    bool ReadField(const ComponentType& type, const std::string& fieldName, const json& v,
                   const std::string& ptr, ObjectTemplate::ComponentSpec& comp);
    bool ApplySet(const std::string& key, const json& v, const std::string& ptr, int placed);
    int FindNode(int from, std::string_view path) const;
    bool CheckReferences();

    // Why placing `path` here would be a cycle or nest too deep, else "".
    static std::string ChainFault(const std::string& path, const TemplateCompiler* from);

    std::string path_;  // resource path, "Prefabs/Pieces/Guard"
    std::string file_;  // as named in messages, "Prefabs/Pieces/Guard.json"
    std::string fault_;
    std::unique_ptr<ObjectTemplate> out_;
    TemplateCompiler* outer_;  // the compile that is loading this one, if any
};

}  // namespace engine
