#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SafeInset.h"
#include "engine/ui/UI.h"

template <>
struct engine::EnumNames<engine::CanvasScaleMode> {
    static constexpr const char* names[] = {"EXPAND", "SHRINK", "MATCH"};
};

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, r) {
    r.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("match", &Canvas::match)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
bool Intersect(const float a[4], const float b[4], float out[4]) {
    if (a[2] < 0) {
        std::memcpy(out, b, sizeof(float) * 4);
        return b[2] < 0 || (b[2] > 0 && b[3] > 0);
    }
    if (b[2] < 0) {
        std::memcpy(out, a, sizeof(float) * 4);
        return a[2] > 0 && a[3] > 0;
    }
    float x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
    float x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
    out[0] = x0;
    out[1] = y0;
    out[2] = std::max(0.f, x1 - x0);
    out[3] = std::max(0.f, y1 - y0);
    return out[2] > 0 && out[3] > 0;
}

void Bounds(const float m[6], const UIRect& r, float out[4]) {
    float xs[2] = {r.x, r.x + r.width}, ys[2] = {r.y, r.y + r.height};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (float x : xs)
        for (float y : ys) {
            float wx = m[0] * x + m[1] * y + m[2], wy = m[3] * x + m[4] * y + m[5];
            x0 = std::min(x0, wx);
            y0 = std::min(y0, wy);
            x1 = std::max(x1, wx);
            y1 = std::max(y1, wy);
        }
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
}
}  // namespace

float Canvas::scaleFactor() const {
    Vec2 s = UI::screenSize();
    if (s.x <= 0 || s.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float sx = s.x / referenceResolution.x, sy = s.y / referenceResolution.y;
    switch (scaleMode) {
        case CanvasScaleMode::SHRINK:
            return std::max(sx, sy);
        case CanvasScaleMode::MATCH: {
            float t = std::clamp(match, 0.f, 1.f);
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
        case CanvasScaleMode::EXPAND:
        default:
            return std::min(sx, sy);
    }
}

Vec2 Canvas::size() const {
    return UI::screenSize() / scaleFactor();
}

UIRect Canvas::safeArea() const {
    UIRect px = UI::safeAreaPixels();
    float s = scaleFactor();
    Vec2 screen = UI::screenSize();
    // Window rows run downwards; canvas y runs upwards.
    return {px.x / s, (screen.y - px.y - px.height) / s, px.width / s, px.height / s};
}

Vec2 Canvas::CanvasToWindow(const Vec2& p) const {
    float s = scaleFactor();
    return {p.x * s, UI::screenSize().y - p.y * s};
}

Vec2 Canvas::WindowToCanvas(const Vec2& w) const {
    float s = scaleFactor();
    return {w.x / s, (UI::screenSize().y - w.y) / s};
}

bool Canvas::IsNested() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (Engine::HasCurrent()) UI::Install(Engine::Current());
    if (!registered_) UI::Register(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    if (registered_) UI::Unregister(this);
    registered_ = false;
}

void Canvas::OnDestroy() {
    OnDisable();
}

void Canvas::FitSafeArea(RectTransform& rt) const {
    // Anchors over the parent, taken to span the whole canvas.
    UIRect safe = safeArea();
    Vec2 sz = size();
    if (sz.x <= 0 || sz.y <= 0) return;
    Vec2 mn = safe.min() / sz, mx = safe.max() / sz;
    if (rt.anchorMin() != mn) rt.SetAnchorMin(mn);
    if (rt.anchorMax() != mx) rt.SetAnchorMax(mx);
    if (rt.sizeDelta() != Vec2(0, 0)) rt.SetSizeDelta({0, 0});
    if (rt.anchoredPosition() != Vec2(0, 0)) rt.SetAnchoredPosition({0, 0});
}

Vec2 Canvas::SafeOffset(const RectTransform& rt) const {
    const UIRect safe = safeArea();
    const Vec2 sz = size();
    // Insets of the four edges, in canvas units (y up).
    const float left = safe.x, bottom = safe.y;
    const float right = sz.x - safe.x - safe.width, top = sz.y - safe.y - safe.height;
    auto along = [](float lo, float hi, float inLow, float inHigh) {
        if (lo == 0 && hi == 0) return inLow;
        if (lo == 1 && hi == 1) return -inHigh;
        return 0.f;
    };
    return {along(rt.anchorMin().x, rt.anchorMax().x, left, right),
            along(rt.anchorMin().y, rt.anchorMax().y, bottom, top)};
}

bool Canvas::Unchanged() const {
    for (const Node& n : nodes_) {
        if (n.t->version() != n.version) return false;
        const auto& ch = n.t->children();
        if (ch.size() != n.childCount) return false;
        if (n.childCount &&
            std::memcmp(ch.data(), childSnapshot_.data() + n.firstChild, n.childCount * sizeof(void*)) != 0)
            return false;
    }
    return true;
}

void Canvas::Snapshot(const Transform& t) {
    const auto& ch = t.children();
    nodes_.push_back(
        {&t, t.version(), static_cast<uint32_t>(childSnapshot_.size()), static_cast<uint32_t>(ch.size())});
    childSnapshot_.insert(childSnapshot_.end(), ch.begin(), ch.end());
}

bool Canvas::Refresh(bool geometry) {
    Vec2 screen = UI::screenSize();
    // A minimised window (0 x 0) keeps the last layout: nothing is visible anyway.
    if (screen.x <= 0 || screen.y <= 0) return false;
    bool current = builtEpoch_ == UI::epoch() && builtScreen_ == screen && Unchanged();
    if (current && (builtGeometry_ || !geometry)) return false;

    // Changes made while building (a glyph atlas that grew) must show up as changes next time.
    uint64_t epoch = UI::epoch();
    items_.clear();
    nodes_.clear();
    childSnapshot_.clear();
    scale_ = scaleFactor();
    screenH_ = screen.y;
    canvasFromWorld_ = transform().worldToLocalMatrix();

    RectTransform* root = GetComponent<RectTransform>();
    Vec2 sz = screen / scale_;
    if (root) root->SetRootRect(sz);
    Ctx ctx{sz, {0, 0}, {0, 0, -1, -1}, 1, true, true};
    if (auto* g = GetComponent<CanvasGroup>()) {
        ctx.alpha = g->alpha();
        ctx.interactable = g->interactable();
        ctx.blocksRaycasts = g->blocksRaycasts();
    }
    Snapshot(transform());
    for (Transform* c : transform().children()) Walk(*c, ctx, geometry);
    builtEpoch_ = epoch;
    builtScreen_ = screen;
    builtGeometry_ = geometry;
    return true;
}

void Canvas::Walk(const Transform& t, const Ctx& parent, bool geometry) {
    GameObject& go = t.gameObject();
    if (go.IsDestroyed() || !go.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(go);
    UIRect rect;
    Vec2 pivot{0.5f, 0.5f};
    if (rt && rt->enabled()) {
        if (rt->safeArea()) FitSafeArea(*rt);
        if (rt->safeInset()) rt->SetSafeOffset(SafeOffset(*rt));
        rt->Layout(parent.parentSize, parent.parentPivot);
        rect = rt->rect();
        pivot = rt->pivot();
    }
    Snapshot(t);

    Mat4 m = canvasFromWorld_ * t.localToWorldMatrix();
    float s = scale_;
    Item item{nullptr,
              rt,
              {s * m[0][0], s * m[1][0], s * m[3][0], -s * m[0][1], -s * m[1][1], screenH_ - s * m[3][1]},
              {},
              parent.alpha,
              parent.interactable,
              parent.blocksRaycasts};
    Ctx ctx = parent;
    if (CanvasGroup* g = rt ? rt->group() : nullptr) {
        if (g->ignoreParentGroups()) {
            ctx.alpha = g->alpha();
            ctx.interactable = g->interactable();
            ctx.blocksRaycasts = g->blocksRaycasts();
        } else {
            ctx.alpha *= g->alpha();
            ctx.interactable = ctx.interactable && g->interactable();
            ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts();
        }
        item.alpha = ctx.alpha;
        item.interactable = ctx.interactable;
        item.blocksRaycasts = ctx.blocksRaycasts;
    }
    if (rt && rt->mask()) {
        float b[4];
        Bounds(item.m, rect, b);
        Intersect(parent.clip, b, ctx.clip);
    }
    std::memcpy(item.clip, ctx.clip, sizeof(item.clip));
    if (Graphic* g = rt ? rt->graphic() : nullptr) {
        if (!g->maskable()) item.clip[0] = item.clip[1] = 0, item.clip[2] = item.clip[3] = -1;
        item.graphic = g;
        if (geometry) g->Rebuild(rect, this);
        items_.push_back(item);
    }
    ctx.parentSize = rect.size();
    ctx.parentPivot = pivot;
    for (Transform* c : t.children()) Walk(*c, ctx, geometry);
}

const Canvas::Item* Canvas::Raycast(const Vec2& w) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        Graphic* g = item.graphic;
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget() || !item.blocksRaycasts) continue;
        if (item.clip[2] >= 0 && (w.x < item.clip[0] || w.y < item.clip[1] ||
                                  w.x > item.clip[0] + item.clip[2] || w.y > item.clip[1] + item.clip[3]))
            continue;
        const float* m = item.m;
        float det = m[0] * m[4] - m[1] * m[3];
        if (std::fabs(det) < 1e-12f) continue;  // scaled to nothing
        float dx = w.x - m[2], dy = w.y - m[5];
        float lx = (m[4] * dx - m[1] * dy) / det;
        float ly = (-m[3] * dx + m[0] * dy) / det;
        const UIRect& r = item.rect ? item.rect->rect() : UIRect{};
        if (r.Contains({lx, ly})) return &item;
    }
    return nullptr;
}

void Canvas::AppendTo(OverlayList& out) const {
    for (const Item& item : items_) {
        const Graphic* g = item.graphic;
        const VertexHelper& vh = g->mesh();
        if (vh.vertices().empty()) continue;
        if (item.clip[2] == 0 || item.clip[3] == 0) continue;  // masked away entirely
        Color tint = g->tint();
        float ta = tint.a * item.alpha;
        if (ta <= 0) continue;
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const UIVertex& v : vh.vertices()) {
            const float* m = item.m;
            OverlayVertex o;
            o.position = {m[0] * v.position.x + m[1] * v.position.y + m[2],
                          m[3] * v.position.x + m[4] * v.position.y + m[5]};
            x0 = std::min(x0, o.position.x);
            y0 = std::min(y0, o.position.y);
            x1 = std::max(x1, o.position.x);
            y1 = std::max(y1, o.position.y);
            // Vertex uvs run upwards (v = 0 at the bottom of the image); overlay uvs address rows from the
            // top.
            o.uv = {v.uv.x, 1.f - v.uv.y};
            o.color = PackColor(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * ta);
            out.vertices.push_back(o);
        }
        if (item.clip[2] >= 0 && (x1 < item.clip[0] || y1 < item.clip[1] ||
                                  x0 > item.clip[0] + item.clip[2] || y0 > item.clip[1] + item.clip[3])) {
            out.vertices.resize(base);  // wholly outside its mask
            continue;
        }
        const auto& idx = vh.indices();
        for (const VertexHelper::Section& s : vh.sections()) {
            if (s.indexCount == 0) continue;
            const Image* tex = s.ownTexture ? s.texture : g->mainTexture();
            bool sdf = s.ownTexture ? s.distanceField : g->distanceField();
            uint32_t first = static_cast<uint32_t>(out.indices.size());
            for (uint32_t i = 0; i < s.indexCount; ++i) out.indices.push_back(base + idx[s.firstIndex + i]);
            OverlayBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
            if (last && last->texture == tex && last->distanceField == sdf && last->clipX == item.clip[0] &&
                last->clipY == item.clip[1] && last->clipW == item.clip[2] && last->clipH == item.clip[3] &&
                last->firstIndex + last->indexCount == first) {
                last->indexCount += s.indexCount;
            } else {
                OverlayBatch b;
                b.texture = tex;
                b.firstIndex = first;
                b.indexCount = s.indexCount;
                b.clipX = item.clip[0];
                b.clipY = item.clip[1];
                b.clipW = item.clip[2];
                b.clipH = item.clip[3];
                b.distanceField = sdf;
                out.batches.push_back(b);
            }
        }
    }
}

}  // namespace engine
