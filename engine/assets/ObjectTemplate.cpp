/*
 * Turns template text into a checked flat node list, and that list into live objects in a scene.
 * Parsing is left to TemplateCompiler; Instantiate then walks the nodes in order, creating each
 * object, its components and their field values. References cannot be resolved during that walk,
 * so BuildContext queues them and binds them after the last node. All of this happens between the
 * scene's BeginBuild and EndBuild, and the first fault abandons the whole copy.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"

namespace engine {

namespace {

std::unique_ptr<Asset> LoadTemplateFile(const std::string& path, const std::filesystem::path& file) {
    std::string text, error;
    if (!TemplateCompiler::ReadFile(file, ObjectTemplate::MAX_FILE_BYTES, text, error)) {
        Log::Warning("template \"" + path + "\" not loaded: " + path + ".json " + error);
        return nullptr;
    }
    return ObjectTemplate::Parse(path, text);
}

[[maybe_unused]] const bool registered =
    (AssetStore::RegisterKind<ObjectTemplate>({".json"}, &LoadTemplateFile), true);

// Binds references once every object of the copy exists.
class BuildContext : public LoadContext {
public:
    // A reference waiting for its target. Base and where are stored per entry because the
    // context's own values move on with each field; where points into the template, which outlives
    // the build.
    struct Pending {
        GameObject* base;
        std::string path;
        std::function<bool(GameObject*)> bind;
        const std::string* where;
    };
    std::vector<Pending> pending;
    std::string fault;
    GameObject* base = nullptr;
    const std::string* where = nullptr;

    void Fail(const std::string& message) override {
        // Keeps the first fault only. Instantiate points where at the current field before calling
        // its setter, so it is not null here.
        if (fault.empty()) fault = *where + ": " + message;
    }
    void DeferReference(const std::string& path, std::function<bool(GameObject*)> bind) override {
        pending.push_back({base, path, std::move(bind), where});
    }
    bool BindAll() {
        for (auto& p : pending) {
            // An empty path means the base object itself; any other path is looked up from the
            // base's transform.
            GameObject* target = p.base;
            if (!p.path.empty()) {
                Transform* t = p.base->transform().Find(p.path);
                target = t ? &t->gameObject() : nullptr;
            }
            if (!target || !p.bind(target)) {
                fault = *p.where + ": reference \"" + p.path + "\" does not fit the field";
                return false;
            }
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& path, std::string_view text) {
    TemplateCompiler compiler(path);
    auto t = compiler.Compile(text);
    if (!t) Log::Warning("template \"" + path + "\" not loaded: " + compiler.fault());
    return t;
}

GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) {
    const auto& nodes = t.nodes();
    std::string label = "template \"" + t.path() + "\" not copied: ";
    if (nodes.empty()) return Log::Warning(label + "it is empty"), nullptr;
    if (parent && parent->gameObject().IsDestroyed())
        return Log::Warning(label + "its parent is destroyed"), nullptr;
    Scene* scene = parent ? &parent->gameObject().scene() : Scene::Current();
    if (!scene) return Log::Warning(label + "there is no scene"), nullptr;

    BuildContext ctx;
    std::vector<GameObject*> made;
    made.reserve(nodes.size());
    scene->BeginBuild();
    for (const ObjectTemplate::Node& n : nodes) {
        // Indexing made is valid because parents precede their children: a node with parent 0 goes
        // under made[0], while the root's -1 selects the caller's parent, which may be null.
        Transform* p = n.parent < 0 ? parent : &made[static_cast<size_t>(n.parent)]->transform();
        GameObject* go = scene->CreateObject(n.name, p);
        made.push_back(go);
        go->tag = n.tag;
        go->layer = n.layer;
        Transform& tr = go->transform();
        tr.SetLocalPosition(n.position);
        tr.SetLocalRotation(n.rotation);
        tr.SetLocalScale(n.scale);
        if (!n.active) go->SetActive(false);
        go->traced = n.traced;
        for (const auto& comp : n.components) {
            Component* c = comp.type->add(*go);
            if (!comp.enabled) c->SetEnabled(false);
            for (const auto& f : comp.fields) {
                ctx.base = made[static_cast<size_t>(f.base)];
                ctx.where = &f.where;
                // A setter may return false without reporting why; the generic message makes sure
                // fault is set, since the loops stop on fault and not on the return value.
                if (!f.field->set(c, f.value, ctx) && ctx.fault.empty()) ctx.Fail("bad value");
                if (!ctx.fault.empty()) break;
            }
            if (!ctx.fault.empty()) break;
        }
        if (!ctx.fault.empty()) break;
    }
    GameObject* root = made.front();
    if (ctx.fault.empty()) ctx.BindAll();
    if (!ctx.fault.empty()) {
        // Nothing has woken yet, so the copy goes without a trace: refs to it read
        // none and finds skip it from here on, and it is freed at the end of the frame.
        Log::Warning(label + ctx.fault);
        scene->Destroy(root);
        scene->EndBuild(root);
        return nullptr;
    }
    scene->EndBuild(root);
    // Component code that runs as the build ends may already have destroyed the copy, so the
    // caller gets nullptr and not a dying object.
    return root->IsDestroyed() ? nullptr : root;
}

}  // namespace engine
