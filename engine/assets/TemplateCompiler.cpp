/*
 * Compiles template JSON into one flat list of nodes that refer to one another by index. Compile
 * checks the text's size and bracket depth, parses it, and has CompileNode walk the objects. A
 * template placed inside is taken from the cache or compiled by a nested TemplateCompiler, then
 * copied in with its indices shifted. Field values are checked as they are read, but the
 * references in them are only collected, and CheckReferences resolves them once the tree is
 * complete. The first fault is kept and ends the compile. Nested compilers share the thread's
 * `current` pointer, so they must be destroyed in reverse order of creation.
 */
#include "engine/assets/TemplateCompiler.h"

#include <algorithm>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/core/FileRead.h"

namespace engine {

namespace {

// The compile that is running on this thread: the innermost of a chain of files
// placing one another, which is how cycles and nesting depth are seen.
thread_local TemplateCompiler* current = nullptr;

// A key outside this list is a fault, so a misspelt one is reported instead of ignored. A new key
// needs an entry here as well as the code that reads it.
constexpr const char* NODE_KEYS[] = {"name",     "tag",      "layer",  "active",     "traced",
                                     "position", "rotation", "scale",  "components", "children",
                                     "template", "set",      "comment"};
// CompileNode applies properties in this order, and ApplySet accepts the same names as targets.
// Each needs a branch in SetProperty and an entry in NODE_KEYS too.
constexpr const char* PROPERTY_KEYS[] = {"name",   "tag",      "layer",    "active",
                                         "traced", "position", "rotation", "scale"};

template <size_t N>
bool OneOf(const char* const (&keys)[N], const std::string& k) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* s) { return k == s; });
}

// One token of a JSON pointer (RFC 6901): '~' and '/' are escaped.
std::string Token(const std::string& key) {
    // A single pass, so the '~' that an escaped '/' brings in is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Pointers grow by one token per level: the third child of the top object is "/children/2".
std::string Child(const std::string& ptr, const std::string& key) {
    return ptr + "/" + Token(key);
}
std::string Child(const std::string& ptr, size_t index) {
    return ptr + "/" + std::to_string(index);
}

// Collects what a field's codec reports instead of acting on it.
class CheckContext : public LoadContext {
public:
    std::string fault;
    std::vector<std::string> paths;
    void Fail(const std::string& message) override {
        // Later messages are dropped, so the caller sees the first thing that went wrong.
        if (fault.empty()) fault = message;
    }
    // No game objects exist during a compile, so the callback is dropped and only the path is
    // kept, for CheckReferences to resolve.
    void DeferReference(const std::string& path, std::function<bool(GameObject*)>) override {
        paths.push_back(path);
    }
    bool IsChecking() const override { return true; }
};

// Line and column (from 1) of byte `offset`, for faults that have no JSON pointer.
std::string LineColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Offset of the first bracket nested deeper than `limit`, or npos. The parser
// copes with deep nesting, but copying and comparing values recurse.
size_t TooDeepAt(std::string_view text, int limit) {
    // Brackets inside strings do not count, and a backslash skips the next character so that an
    // escaped quote does not end the string. With a limit of 2, "[[[" gives offset 2. Closers are
    // not matched to their openers; malformed text is left for the parser to report.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// Joins the thread's chain at once, so the compiler counts as running from construction, not from
// the call to Compile.
TemplateCompiler::TemplateCompiler(std::string path)
    : path_(std::move(path)), file_(path_ + ".json"), outer_(current) {
    current = this;
}

// Puts back the compiler that was innermost before this one. That is right only on the same thread
// and while no younger compiler is alive.
TemplateCompiler::~TemplateCompiler() {
    current = outer_;
}

bool TemplateCompiler::ReadFile(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                                std::string& error) {
    return ReadWholeFile(file, maxBytes, out, error);
}

std::string TemplateCompiler::Where(const std::string& ptr) const {
    return file_ + " at " + (ptr.empty() ? std::string("the top") : ptr);
}

bool TemplateCompiler::Fail(const std::string& ptr, const std::string& message) {
    return FailRaw(Where(ptr) + ": " + message);
}

// Returns false so that callers can write `return Fail(...)`, and keeps the first fault because it
// is closest to the cause.
bool TemplateCompiler::FailRaw(std::string text) {
    if (fault_.empty()) fault_ = std::move(text);
    return false;
}

// Walks outward from `from`, which is the compiler that would do the placing. If A places B and B
// places A, the chain is B, A and the text reads "cycle: A -> B -> A". The walk goes on after a
// match so that the message shows the whole route from the outermost file.
std::string TemplateCompiler::ChainFault(const std::string& path, const TemplateCompiler* from) {
    std::vector<std::string> chain;
    bool cycle = false;
    for (const TemplateCompiler* c = from; c; c = c->outer_) {
        chain.push_back(c->path_);
        if (c->path_ == path) cycle = true;
    }
    if (cycle) {
        std::string text = "cycle: ";
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) text += *it + " -> ";
        return text + path;
    }
    // The added 1 stands for `path` itself: if the limit were 3, a chain of two files could take
    // one more, and a chain of three could not.
    if (static_cast<int>(chain.size()) + 1 > ObjectTemplate::MAX_NESTING)
        return "too deep: templates placed inside one another more than " +
               std::to_string(ObjectTemplate::MAX_NESTING) + " levels";
    return "";
}

std::unique_ptr<ObjectTemplate> TemplateCompiler::Compile(std::string_view text) {
    // Place has made this check for its nested compiler; here it covers one created in another way
    // while a compile is running. The comma form used below records the fault and then returns
    // nullptr.
    if (std::string chain = ChainFault(path_, outer_); !chain.empty())
        return FailRaw(Where("") + ": " + chain), nullptr;
    if (text.size() > ObjectTemplate::MAX_FILE_BYTES)
        return Fail("", "larger than " + std::to_string(ObjectTemplate::MAX_FILE_BYTES) + " bytes"), nullptr;
    // Has to run on the raw text, before a deeply nested value exists that would be copied
    // recursively.
    if (size_t at = TooDeepAt(text, ObjectTemplate::MAX_JSON_DEPTH); at != std::string_view::npos)
        return FailRaw(file_ + " at " + LineColumn(text, at) + ": too deep: brackets nested more than " +
                       std::to_string(ObjectTemplate::MAX_JSON_DEPTH) + " levels"),
               nullptr;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and LineColumn from 0, so byte 5 becomes offset 4. Zero
        // is kept as it is, since subtracting from it would wrap around.
        return FailRaw(file_ + " at " + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": malformed JSON"),
               nullptr;
    } catch (const json::exception& e) {
        // Other parser exceptions, such as for a number out of range, carry no byte position.
        // parse_error derives from this type, so it must be caught first.
        return FailRaw(file_ + ": malformed JSON (" + e.what() + ")"), nullptr;
    }
    out_ = std::make_unique<ObjectTemplate>();
    // References wait until the whole tree stands, because a path may name an object that comes
    // later in the file.
    if (!CompileNode(doc, "", -1, 1) || !CheckReferences()) return nullptr;
    // The move is spelled out because a member, unlike a local variable, is not moved from
    // implicitly on return.
    return std::move(out_);
}

// Returns the new node's index, or -1 with the fault recorded. The parent must already be in the
// list, so its index is lower than the child's.
int TemplateCompiler::AddNode(int parent, const std::string& ptr) {
    auto& nodes = out_->nodes_;
    if (nodes.size() >= ObjectTemplate::MAX_OBJECTS)
        return Fail(ptr, "more than " + std::to_string(ObjectTemplate::MAX_OBJECTS) + " objects"), -1;
    int idx = static_cast<int>(nodes.size());
    nodes.emplace_back().parent = parent;
    if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(idx);
    return idx;
}

// Order matters here: the object is added or placed first, then its properties, components and
// children are applied, and "set" comes last so that it works on the finished subtree.
bool TemplateCompiler::CompileNode(const json& j, const std::string& ptr, int parent, int depth) {
    if (!j.is_object()) return Fail(ptr, "expected an object");
    if (depth > ObjectTemplate::MAX_OBJECT_DEPTH)
        return Fail(ptr, "too deep: objects nested more than " +
                             std::to_string(ObjectTemplate::MAX_OBJECT_DEPTH) + " levels");
    for (const auto& [key, value] : j.items())
        if (!OneOf(NODE_KEYS, key)) return Fail(Child(ptr, key), "unknown key \"" + key + "\"");
    if (auto c = j.find("comment"); c != j.end() && !c->is_string())
        return Fail(Child(ptr, "comment"), "expected a string");

    int idx;
    if (auto t = j.find("template"); t != j.end()) {
        idx = Place(*t, Child(ptr, "template"), parent);
    } else {
        if (j.contains("set"))
            return Fail(Child(ptr, "set"), "\"set\" changes a placed template, and this object places none");
        idx = AddNode(parent, ptr);
    }
    // Place or AddNode has already recorded the fault.
    if (idx < 0) return false;
    // The top object of a file is named after the file unless it says otherwise.
    if (parent < 0) out_->nodes_.front().name = path_.substr(path_.rfind('/') + 1);

    for (const char* key : PROPERTY_KEYS)
        if (auto v = j.find(key); v != j.end())
            if (!SetProperty(idx, key, *v, Child(ptr, key))) return false;
    // On a placed template these are added after the components it brought along; changing one of
    // those goes through "set".
    if (auto comps = j.find("components"); comps != j.end()) {
        std::string at = Child(ptr, "components");
        if (!comps->is_array()) return Fail(at, "expected a list of components");
        for (size_t i = 0; i < comps->size(); ++i)
            if (!CompileComponent((*comps)[i], Child(at, i), idx)) return false;
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        std::string at = Child(ptr, "children");
        if (!kids->is_array()) return Fail(at, "expected a list of objects");
        for (size_t i = 0; i < kids->size(); ++i)
            if (!CompileNode((*kids)[i], Child(at, i), idx, depth + 1)) return false;
    }
    if (auto set = j.find("set"); set != j.end()) {
        std::string at = Child(ptr, "set");
        if (!set->is_object()) return Fail(at, "expected an object of \"Component.field\": value");
        // Keys come in sorted order, and each path is looked up by the names that earlier keys
        // have left in place.
        for (const auto& [key, value] : set->items())
            if (!ApplySet(key, value, Child(at, key), idx)) return false;
    }
    return true;
}

// Appends a copy of the whole placed template below `parent` and returns the index of its top
// node, or -1 with the fault recorded.
int TemplateCompiler::Place(const json& pathValue, const std::string& ptr, int parent) {
    if (!pathValue.is_string()) return Fail(ptr, "expected a template path"), -1;
    std::string path = pathValue.get<std::string>();
    if (const char* why = AssetStore::PathFault(path))
        return Fail(ptr, "template path \"" + path + "\" refused: " + why), -1;
    // Checked before the cache and the disk, so the fault points at the "template" key that closes
    // the cycle.
    if (std::string chain = ChainFault(path, this); !chain.empty()) return Fail(ptr, chain), -1;

    const ObjectTemplate* placed = AssetStore::Cached<ObjectTemplate>(path);
    if (!placed) {
        // Compiled here rather than through AssetStore::Load so that a fault inside
        // it is reported once, as part of this file's warning; only a good result
        // goes into the cache.
        auto file = AssetStore::Resolve(path, {".json"});
        if (!file) return Fail(ptr, "no template at \"" + path + "\""), -1;
        std::string text, error;
        if (!ReadFile(*file, ObjectTemplate::MAX_FILE_BYTES, text, error))
            return Fail(ptr, "template \"" + path + "\" " + error), -1;
        std::unique_ptr<ObjectTemplate> made;
        std::string inner;
        {
            // The block ends the nested compiler before work goes on here, which makes this one
            // `current` again. Its fault is copied out because it dies with it.
            TemplateCompiler child(path);
            made = child.Compile(text);
            inner = child.fault();
        }
        // The inner text already names its own file, so it goes in raw, and each level of placing
        // adds one "placed by".
        if (!made) return FailRaw(inner + " (placed by " + Where(ptr) + ")"), -1;
        placed = AssetStore::Put(path, std::move(made));
    }

    auto& nodes = out_->nodes_;
    const auto& from = placed->nodes_;
    // Tested for the whole template before anything is copied; reaching the limit exactly is
    // allowed.
    if (nodes.size() + from.size() > ObjectTemplate::MAX_OBJECTS)
        return Fail(ptr, "more than " + std::to_string(ObjectTemplate::MAX_OBJECTS) + " objects"), -1;
    // Every index in the copy moves by this amount. With 5 nodes already present, the placed top
    // node becomes 5, and its child 2 becomes 7.
    int offset = static_cast<int>(nodes.size());
    for (const Node& n : from) {
        Node copy = n;
        copy.parent = n.parent < 0 ? parent : n.parent + offset;
        for (int& c : copy.children) c += offset;
        // Reference paths written in the placed file start at that file's top object, so their
        // base has to move along with it.
        for (auto& comp : copy.components)
            for (auto& f : comp.fields) f.base += offset;
        nodes.push_back(std::move(copy));
    }
    // Only the placed top node is linked here; the links below it were shifted in the loop.
    if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(offset);
    return offset;
}

// Serves both an object's own keys and "set" overrides, so on a placed object it replaces the
// copied value. The node reference stays valid because nothing here adds nodes.
bool TemplateCompiler::SetProperty(int idx, const std::string& key, const json& v, const std::string& ptr) {
    CheckContext cc;
    auto codecFault = [&] { return Fail(ptr, cc.fault); };
    Node& n = out_->nodes_[static_cast<size_t>(idx)];
    if (key == "name") {
        if (!v.is_string() || v.get<std::string>().empty()) return Fail(ptr, "expected a non-empty name");
        std::string name = v.get<std::string>();
        // FindNode splits paths at '/', so an object with a slash in its name could not be
        // reached.
        if (name.find_first_of("/#") != std::string::npos)
            return Fail(ptr, "a name may not hold '/' or '#' (they separate reference paths)");
        n.name = std::move(name);
    } else if (key == "tag") {
        if (!v.is_string()) return Fail(ptr, "expected a tag name");
        if (!ProjectSettings::HasTag(v.get<std::string>()))
            return Fail(
                ptr, "unknown tag \"" + v.get<std::string>() + "\" (tags are named in ProjectSettings.json)");
        n.tag = v.get<std::string>();
    } else if (key == "layer") {
        if (!v.is_string()) return Fail(ptr, "expected a layer name");
        int layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0)
            return Fail(ptr, "unknown layer \"" + v.get<std::string>() +
                                 "\" (layers are named in ProjectSettings.json)");
        n.layer = layer;
    } else if (key == "active" || key == "traced") {
        if (!v.is_boolean()) return Fail(ptr, "expected true or false");
        (key == "active" ? n.active : n.traced) = v.get<bool>();
    } else if (key == "position") {
        if (!FieldCodec<Vec3>::Read(v, n.position, cc)) return codecFault();
    } else if (key == "rotation") {
        if (!FieldCodec<Quat>::Read(v, n.rotation, cc)) return codecFault();
    } else if (key == "scale") {
        float s = 1;
        // A single number is accepted as a uniform scale; anything else has to read as a vector.
        if (v.is_number()) {
            if (!FieldCodec<float>::Read(v, s, cc)) return codecFault();
            n.scale = Vec3(s);
        } else if (!FieldCodec<Vec3>::Read(v, n.scale, cc)) {
            return codecFault();
        }
    } else {
        return Fail(ptr, "unknown key \"" + key + "\": expected Component.field or an object property");
    }
    return true;
}

bool TemplateCompiler::CompileComponent(const json& j, const std::string& ptr, int idx) {
    std::string typeName;
    // A bare type name is short for a component whose fields are not set.
    if (j.is_string()) {
        typeName = j.get<std::string>();
    } else if (j.is_object()) {
        auto t = j.find("type");
        if (t == j.end() || !t->is_string())
            return Fail(ptr, "a component needs \"type\": the name of its component type");
        typeName = t->get<std::string>();
    } else {
        return Fail(ptr, "expected a component: {\"type\": ..., fields} or a type name");
    }
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type)
        return Fail(j.is_object() ? Child(ptr, "type") : ptr, "unknown component type \"" + typeName + "\"");

    ObjectTemplate::ComponentSpec comp;
    comp.type = type;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            // "enabled" belongs to the component itself, so it is handled before the lookup among
            // the type's registered fields.
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(Child(ptr, key), "expected true or false");
                comp.enabled = value.get<bool>();
                continue;
            }
            if (!ReadField(*type, key, value, Child(ptr, key), comp)) return false;
        }
    }
    // Added only after every field has passed.
    out_->nodes_[static_cast<size_t>(idx)].components.push_back(std::move(comp));
    return true;
}

// Checks one field value and puts it into `comp`, in registration order, replacing
// an earlier value of the same field (each field is read once per copy).
bool TemplateCompiler::ReadField(const ComponentType& type, const std::string& fieldName, const json& v,
                                 const std::string& ptr, ObjectTemplate::ComponentSpec& comp) {
    const FieldInfo* field = type.FindField(fieldName);
    if (!field) return Fail(ptr, "unknown field \"" + fieldName + "\" of " + type.name);
    CheckContext cc;
    // A codec may report a fault and still return true, so both are tested. A field without a
    // check is stored as it is, with no reference paths.
    if (field->check && (!field->check(v, cc) || !cc.fault.empty()))
        return Fail(ptr, "field \"" + fieldName + "\": " + (cc.fault.empty() ? "bad value" : cc.fault));
    ObjectTemplate::FieldValue fv;
    fv.field = field;
    // The position among the type's registered fields, which works because `field` points into
    // that same array.
    fv.fieldIndex = static_cast<int>(field - type.fields.data());
    fv.value = v;
    fv.base = 0;  // paths written in this file start at its top object
    // Kept with the value so that a reference found broken later is reported where it was written,
    // even after the template was placed elsewhere.
    fv.where = Where(ptr);
    fv.paths = std::move(cc.paths);
    auto& fields = comp.fields;
    // Keeps the list sorted without duplicates: with indices 0, 2 and 5 present, a value for 2
    // replaces the old one and a value for 3 goes in before 5.
    auto at = std::lower_bound(fields.begin(), fields.end(), fv.fieldIndex,
                               [](const ObjectTemplate::FieldValue& a, int i) { return a.fieldIndex < i; });
    if (at != fields.end() && at->fieldIndex == fv.fieldIndex)
        *at = std::move(fv);
    else
        fields.insert(at, std::move(fv));
    return true;
}

// "Comp.field", "Path/To:Comp.field", or "Path/To:position" (an object property).
bool TemplateCompiler::ApplySet(const std::string& key, const json& v, const std::string& ptr, int placed) {
    // Splits at the last colon, so "Body/Arm:Light.color" gives the path "Body/Arm" and the target
    // "Light.color". Without a colon the path is empty, and FindNode then returns the placed
    // object itself.
    size_t colon = key.rfind(':');
    std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
    std::string target = colon == std::string::npos ? key : key.substr(colon + 1);
    int node = FindNode(placed, path);
    if (node < 0) return Fail(ptr, "no object \"" + path + "\" in the placed template");
    // Searched only in the target, so a dot in an object's name does no harm.
    size_t dot = target.find('.');
    if (dot == std::string::npos) {
        if (!OneOf(PROPERTY_KEYS, target))
            return Fail(ptr,
                        "unknown key \"" + target + "\": expected Component.field or an object property");
        return SetProperty(node, target, v, ptr);
    }
    std::string typeName = target.substr(0, dot);
    std::string fieldName = target.substr(dot + 1);
    // The first component of that type is the one changed. The new value gets base 0, so
    // references in an override start at the top of the placing file, not of the placed one.
    for (auto& comp : out_->nodes_[static_cast<size_t>(node)].components)
        if (comp.type->name == typeName) return ReadField(*comp.type, fieldName, v, ptr, comp);
    return Fail(
        ptr, "no component " + typeName + " on " + (path.empty() ? "the placed object" : "\"" + path + "\""));
}

// Follows names down from `from`, one child level per part. An empty path is `from` itself, and
// among children with the same name the first wins.
int TemplateCompiler::FindNode(int from, std::string_view path) const {
    const auto& nodes = out_->nodes_;
    int cur = from;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // A leading or doubled slash leaves an empty part and fails, while a single trailing slash
        // is ignored because nothing is left after it.
        if (part.empty()) return -1;
        int next = -1;
        for (int c : nodes[static_cast<size_t>(cur)].children)
            if (nodes[static_cast<size_t>(c)].name == part) {
                next = c;
                break;
            }
        if (next < 0) return -1;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

// Over the whole expanded tree, since a name set on a placed template can break a
// path written inside it.
bool TemplateCompiler::CheckReferences() {
    // Each path starts from its own base, since the tree mixes values written in different files.
    for (const Node& n : out_->nodes_)
        for (const auto& comp : n.components)
            for (const auto& f : comp.fields)
                for (const std::string& p : f.paths)
                    if (FindNode(f.base, p) < 0)
                        return FailRaw(f.where + ": reference \"" + p +
                                       "\" does not resolve (paths start at " +
                                       out_->nodes_[static_cast<size_t>(f.base)].name + ")");
    return true;
}

}  // namespace engine
