#include "engine/ui/UI.h"

#include <algorithm>
#include <vector>

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

namespace {
struct State {
    UIRect safe{0, 0, 0, 0};
    std::vector<Canvas*> canvases;  // registered, in registration order
    std::vector<Canvas*> sorted;
    std::vector<Canvas*> routing;  // a copy: handlers may add or remove canvases
    OverlayList overlay;
    uint64_t structure = 1, overlayStructure = 0;  // bumped when the set of canvases changes
    PointerRouter router;
    int64_t nextTapId = 0;
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}

const std::vector<Canvas*>& Sorted() {
    State& s = S();
    s.sorted.clear();
    for (Canvas* c : s.canvases)
        if (!c->IsNested()) s.sorted.push_back(c);
    // Insertion sort: stable, and no scratch buffer (std::stable_sort allocates one per call).
    for (size_t i = 1; i < s.sorted.size(); ++i)
        for (size_t j = i; j > 0 && s.sorted[j]->sortingOrder < s.sorted[j - 1]->sortingOrder; --j)
            std::swap(s.sorted[j], s.sorted[j - 1]);
    return s.sorted;
}
}  // namespace

void UI::SetScreenSize(int width, int height) {
    Screen::ResetResolution();
    Screen::SetDrawableSize(width, height, width, height, Screen::dpi());
}

void UI::SetSafeArea(const UIRect& px) {
    if (px == S().safe) return;
    S().safe = px;
    MarkChanged();
}

Vec2 UI::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

UIRect UI::safeAreaPixels() {
    const State& s = S();
    Vec2 screen = screenSize();
    if (s.safe.width <= 0 || s.safe.height <= 0) return {0, 0, screen.x, screen.y};
    // Clamp to the window: a stale safe area after a resize must not push content off screen.
    float x0 = std::clamp(s.safe.x, 0.f, screen.x), y0 = std::clamp(s.safe.y, 0.f, screen.y);
    float x1 = std::clamp(s.safe.x + s.safe.width, x0, screen.x);
    float y1 = std::clamp(s.safe.y + s.safe.height, y0, screen.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

const OverlayList& UI::Overlay() {
    State& s = S();
    bool changed = s.overlayStructure != s.structure;
    // A text may fill a glyph atlas and have it rebuilt, leaving texts built before it with
    // stale uvs: build again until the atlases hold still.
    for (int pass = 0; pass < 3; ++pass) {
        uint64_t glyphs = Font::generation();
        for (Canvas* c : Sorted()) changed |= c->Refresh(true);
        if (glyphs == Font::generation()) break;
    }
    if (changed) {
        s.overlay.Clear();
        for (Canvas* c : s.sorted) c->AppendTo(s.overlay);
        ++s.overlay.version;
        s.overlayStructure = s.structure;
    }
    return s.overlay;
}

void UI::ForceLayout() {
    for (Canvas* c : Sorted()) c->Refresh(false);
}

void UI::Register(Canvas* c) {
    State& s = S();
    if (std::find(s.canvases.begin(), s.canvases.end(), c) == s.canvases.end()) s.canvases.push_back(c);
    ++s.structure;
    MarkChanged();
}

void UI::Unregister(Canvas* c) {
    State& s = S();
    std::erase(s.canvases, c);
    ++s.structure;
    MarkChanged();
    if (s.canvases.empty()) {
        // The pointer state belongs to the canvases that are gone (a test's engine, a run).
        s.router.Reset();
    }
}

Canvas* UI::mainCanvas() {
    const auto& cs = Sorted();
    return cs.empty() ? nullptr : cs.front();
}

Vec2 UI::CanvasToWindow(const Vec2& p) {
    if (Canvas* c = mainCanvas()) return c->CanvasToWindow(p);
    return {p.x, screenSize().y - p.y};
}

Vec2 UI::WindowToCanvas(const Vec2& w) {
    if (Canvas* c = mainCanvas()) return c->WindowToCanvas(w);
    return {w.x, screenSize().y - w.y};
}

void UI::SubmitPointer(const PointerInput& e) {
    S().router.Queue(e);
}

void UI::PointerDown(int64_t id, const Vec2& p) {
    SubmitPointer({id, PointerInput::Phase::DOWN, CanvasToWindow(p)});
}
void UI::PointerMove(int64_t id, const Vec2& p) {
    SubmitPointer({id, PointerInput::Phase::MOVE, CanvasToWindow(p)});
}
void UI::PointerUp(int64_t id, const Vec2& p) {
    SubmitPointer({id, PointerInput::Phase::UP, CanvasToWindow(p)});
}

void UI::TapAt(float x, float y) {
    // Taps get ids of their own, apart from fingers and the mouse.
    int64_t id = PointerRouter::INJECTED_ID_BASE - (S().nextTapId++ % 1000);
    PointerDown(id, {x, y});
    PointerUp(id, {x, y});
}

void UI::Install(Engine& engine) {
    if (!engine.HasHook(FrameHook::POINTER_ROUTING))
        engine.AddHook(FrameHook::POINTER_ROUTING, [] { ProcessEvents(); });
}

void UI::ProcessEvents() {
    State& s = S();
    // Fingers and the mouse from the input module, in drawable pixels, into render pixels
    // (the overlay's space; they differ while the resolution scaler draws smaller).
    float kx = Screen::renderScaleX(), ky = Screen::renderScaleY();
    for (const Pointer& p : Input::Pointers()) {
        if (p.pressed)
            s.router.Queue(
                {p.id, PointerInput::Phase::DOWN, {p.pressPosition.x * kx, p.pressPosition.y * ky}});
        if (p.moved)
            s.router.Queue({p.id, PointerInput::Phase::MOVE, {p.position.x * kx, p.position.y * ky}});
        if (p.released)
            s.router.Queue({p.id, PointerInput::Phase::UP, {p.position.x * kx, p.position.y * ky}});
    }
    s.routing = Sorted();
    for (Canvas* c : s.routing) c->Refresh(false);
    s.router.Route(s.routing);
}

GameObject* UI::Raycast(const Vec2& canvasPoint) {
    const auto& cs = Sorted();
    for (Canvas* c : cs) c->Refresh(false);
    const Canvas::Item* hit = PointerRouter::Raycast(cs, CanvasToWindow(canvasPoint));
    return hit ? &hit->graphic->gameObject() : nullptr;
}

int UI::pressedPointerCount() {
    return S().router.pressedCount();
}

}  // namespace engine
