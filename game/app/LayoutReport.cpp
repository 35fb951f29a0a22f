#include "game/app/LayoutReport.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ui/SkinPreview.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIShop.h"

using namespace engine;

namespace {

// The window rectangle around the visible graphics under `go` (its own included).
bool VisibleBounds(const GameObject& go, UIRect& out) {
    std::vector<Graphic*> graphics;
    go.GetComponentsInChildren<Graphic>(graphics);
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Graphic* g : graphics) {
        if (!g->isActiveAndEnabled() || g->alpha() <= 0.01f) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (!rt || rt->rect().width <= 0 || rt->rect().height <= 0) continue;
        Vec3 c[4];
        rt->GetWorldCorners(c);
        for (const Vec3& p : c) {
            Vec2 w = UI::CanvasToWindow({p.x, p.y});
            x0 = any ? std::min(x0, w.x) : w.x;
            y0 = any ? std::min(y0, w.y) : w.y;
            x1 = any ? std::max(x1, w.x) : w.x;
            y1 = any ? std::max(y1, w.y) : w.y;
            any = true;
        }
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

// The 3D model a result screen or the shop stands in its layout, as a window box.
bool ModelBounds(const GameObject& screen, UIRect& out) {
    const SkinPreview* preview = nullptr;
    if (const auto* result = screen.GetComponent<UIResult>()) preview = result->Preview();
    if (const auto* shop = screen.GetComponent<UIShop>()) preview = shop->Preview();
    Vec2 lo, hi;
    if (!preview || !preview->ScreenBox(lo, hi)) return false;
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

bool Shown(const GameObject& screen) {
    if (!screen.activeInHierarchy()) return false;
    const auto* group = screen.GetComponent<CanvasGroup>();
    return !group || group->alpha() > 0.01f;
}

}  // namespace

std::string LayoutReport() {
    UI::ForceLayout();
    const Vec2 size = UI::screenSize();
    const UIRect safe = UI::safeAreaPixels();
    nlohmann::json screens = nlohmann::json::array();
    if (Canvas* canvas = UI::mainCanvas()) {
        for (Transform* s : canvas->transform().children()) {
            const GameObject& screen = s->gameObject();
            if (!Shown(screen)) continue;
            nlohmann::json elements = nlohmann::json::array();
            for (Transform* e : s->children()) {
                UIRect r;
                if (!e->gameObject().activeInHierarchy() || !VisibleBounds(e->gameObject(), r)) continue;
                elements.push_back({{"name", e->gameObject().name}, {"rect", {r.x, r.y, r.width, r.height}}});
            }
            if (UIRect m; ModelBounds(screen, m))
                elements.push_back({{"name", "Model"}, {"rect", {m.x, m.y, m.width, m.height}}});
            screens.push_back({{"name", screen.name}, {"elements", elements}});
        }
    }
    return nlohmann::json{{"screen", {size.x, size.y}},
                          {"safe", {safe.x, safe.y, safe.width, safe.height}},
                          {"screens", screens}}
        .dump();
}

bool WriteLayoutReport(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << LayoutReport() << "\n";
    return static_cast<bool>(out);
}
