// Template parser and loader: any text must load or be refused with a warning,
// and whatever loads must copy, wake and be destroyed without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

enum class FuzzMode { A, B, C };

// One field of every kind a codec reads; Awake follows every reference.
struct FuzzProbe : Component {
    static constexpr const char* TYPE_NAME = "FuzzProbe";
    bool b = false;
    int i = 0;
    unsigned u = 0;
    int8_t small = 0;
    float f = 0;
    double d = 0;
    std::string s;
    FuzzMode m = FuzzMode::A;
    Vec2 v2{};
    Vec3 v3{};
    Vec4 v4{};
    Quat q{1, 0, 0, 0};
    Color c;
    std::vector<int> li;
    std::vector<std::vector<float>> grid;
    std::vector<Vec3> pts;
    Ref<GameObject> go;
    Ref<FuzzProbe> other;
    std::vector<Ref<GameObject>> refs;
    std::vector<Ref<FuzzProbe>> probes;
    ObjectTemplate* tpl = nullptr;

    size_t seen = 0;
    void Awake() override {
        if (go) seen += go->name.size();
        if (other) seen += other->s.size();
        for (auto& r : refs)
            if (r) seen += r->name.size();
        for (auto& p : probes)
            if (p) seen += p->s.size();
        if (tpl) seen += tpl->nodes().size();
    }
};

}  // namespace

template <>
struct engine::EnumNames<FuzzMode> {
    static constexpr const char* names[] = {"A", "B", "C"};
};

ENGINE_REGISTER_COMPONENT(FuzzProbe, r) {
    r.Field("b", &FuzzProbe::b)
        .Field("i", &FuzzProbe::i)
        .Field("u", &FuzzProbe::u)
        .Field("small", &FuzzProbe::small)
        .Field("f", &FuzzProbe::f)
        .Field("d", &FuzzProbe::d)
        .Field("s", &FuzzProbe::s)
        .Field("m", &FuzzProbe::m)
        .Field("v2", &FuzzProbe::v2)
        .Field("v3", &FuzzProbe::v3)
        .Field("v4", &FuzzProbe::v4)
        .Field("q", &FuzzProbe::q)
        .Field("c", &FuzzProbe::c)
        .Field("li", &FuzzProbe::li)
        .Field("grid", &FuzzProbe::grid)
        .Field("pts", &FuzzProbe::pts)
        .Field("go", &FuzzProbe::go)
        .Field("other", &FuzzProbe::other)
        .Field("refs", &FuzzProbe::refs)
        .Field("probes", &FuzzProbe::probes)
        .Field("tpl", &FuzzProbe::tpl);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetStderrEnabled(false);
        AssetStore::SetRoot(TIPTOE_FUZZ_ASSETS);
        return true;
    }();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine engine;
    engine.headless = true;
    if (auto t = ObjectTemplate::Parse("Fuzz/Input", text)) {
        GameObject* parent = GameObject::Create("Parent");
        Instantiate(*t, &parent->transform());
        if (GameObject* loose = Instantiate(*t)) loose->SetActive(!loose->activeSelf());
        parent->SetActive(false);
        engine.Tick(1.0 / 60.0);
    }
    return 0;
}
