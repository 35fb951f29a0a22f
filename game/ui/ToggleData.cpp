/*
 * Reads one settings switch from a template's JSON object. Read turns away a non-object, then any
 * key outside its list, and only then passes each key to the codec of its field's type through
 * Key. For that call KeyContext wraps the caller's load context, putting the key in front of a
 * nested fault's message while deferred references and the checking flag pass straight through.
 */
#include "game/ui/ToggleData.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

namespace {

// Faults inside a switch name the key they were found under.
class KeyContext : public engine::LoadContext {
public:
    KeyContext(engine::LoadContext& outer, const char* key) : outer(outer), key(key) {}
    void Fail(const std::string& message) override { outer.Fail(std::string(key) + ": " + message); }
    void DeferReference(const std::string& path, std::function<bool(engine::GameObject*)> bind) override {
        outer.DeferReference(path, std::move(bind));
    }
    bool IsChecking() const override { return outer.IsChecking(); }

private:
    engine::LoadContext& outer;
    const char* key;
};

template <class T>
bool Key(const nlohmann::json& obj, const char* key, T& out, engine::LoadContext& ctx) {
    auto it = obj.find(key);
    // An absent key is not an error: the field keeps the value it already had.
    if (it == obj.end()) return true;
    KeyContext inner(ctx, key);
    return engine::FieldCodec<T>::Read(*it, out, inner);
}

}  // namespace

bool engine::FieldCodec<ToggleData>::Read(const nlohmann::json& v, ToggleData& out, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("expected an object"), false;
    static constexpr const char* KEYS[] = {"name", "handle", "backgroundOn", "handleOn", "toggle"};
    // This runs before a field is written, so a misspelt key fails the read instead of passing as
    // an absent one.
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (const char* k : KEYS) known = known || it.key() == k;
        if (!known) return ctx.Fail("unknown field \"" + it.key() + "\""), false;
    }
    // Reading stops at the first failing key, with the fields before it already written to out.
    return Key(v, "name", out.name, ctx) && Key(v, "handle", out.handle, ctx) &&
           Key(v, "backgroundOn", out.backgroundOn, ctx) && Key(v, "handleOn", out.handleOn, ctx) &&
           Key(v, "toggle", out.toggle, ctx);
}
