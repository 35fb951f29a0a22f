#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
PointerHandler* AsHandler(Component* c) {
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}
}  // namespace

const Canvas::Item* PointerRouter::Raycast(const std::vector<Canvas*>& canvases, const Vec2& window,
                                           Canvas** canvasOut) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (const Canvas::Item* hit = (*it)->Raycast(window)) {
            if (canvasOut) *canvasOut = *it;
            return hit;
        }
    }
    return nullptr;
}

Component* PointerRouter::FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (auto& c : o.components())
            if (!c->IsDestroyed() && c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
        if (o.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

PointerRouter::Pointer* PointerRouter::Find(int64_t id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void PointerRouter::Reset() {
    queue_.clear();
    work_.clear();
    pointers_.clear();
}

void PointerRouter::Route(const std::vector<Canvas*>& canvases) {
    // Events queued by handlers while routing wait for the next frame.
    work_.swap(queue_);
    queue_.clear();
    for (const PointerInput& e : work_) {
        // A handler of the previous event may have shown or hidden panels.
        for (Canvas* c : canvases) c->Refresh(false);
        switch (e.phase) {
            case PointerInput::Phase::DOWN:
                Down(canvases, e);
                break;
            case PointerInput::Phase::MOVE:
                Move(canvases, e);
                break;
            case PointerInput::Phase::UP:
                Up(canvases, e, false);
                break;
            case PointerInput::Phase::CANCEL:
                Up(canvases, e, true);
                break;
        }
    }
    work_.clear();
}

void PointerRouter::Down(const std::vector<Canvas*>& canvases, const PointerInput& e) {
    // A second press on a pointer that never released (a lost event) ends the first one.
    if (Find(e.id)) Up(canvases, {e.id, PointerInput::Phase::CANCEL, e.window}, true);
    Canvas* canvas = nullptr;
    const Canvas::Item* hit = Raycast(canvases, e.window, &canvas);
    if (!canvas && !canvases.empty()) canvas = canvases.back();
    Vec2 pos = canvas ? canvas->WindowToCanvas(e.window) : e.window;
    Component* handler = hit ? FindHandler(&hit->graphic->gameObject()) : nullptr;
    pointers_.push_back({e.id, handler, canvas, pos, pos});
    if (PointerHandler* h = AsHandler(handler)) {
        PointerEventData d{e.id, pos, {0, 0}, pos, &hit->graphic->gameObject(), canvas};
        h->OnPointerDown(d);
    }
}

void PointerRouter::Move(const std::vector<Canvas*>& canvases, const PointerInput& e) {
    Pointer* p = Find(e.id);
    if (!p) return;  // hovering: nothing listens to that
    Vec2 pos = p->canvas ? p->canvas->WindowToCanvas(e.window) : e.window;
    Vec2 delta = pos - p->lastPosition;
    p->lastPosition = pos;
    if (PointerHandler* h = AsHandler(p->handler.get())) {
        const Canvas::Item* hit = Raycast(canvases, e.window);
        PointerEventData d{
            e.id, pos, delta, p->pressPosition, hit ? &hit->graphic->gameObject() : nullptr, p->canvas.get()};
        h->OnDrag(d);
    }
}

void PointerRouter::Up(const std::vector<Canvas*>& canvases, const PointerInput& e, bool cancel) {
    Pointer* p = Find(e.id);
    if (!p) return;
    Pointer ended = *p;
    std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.id; });
    Vec2 pos = ended.canvas ? ended.canvas->WindowToCanvas(e.window) : e.window;
    const Canvas::Item* hit = cancel ? nullptr : Raycast(canvases, e.window);
    GameObject* hitObject = hit ? &hit->graphic->gameObject() : nullptr;
    PointerEventData d{
        e.id, pos, pos - ended.lastPosition, ended.pressPosition, hitObject, ended.canvas.get()};
    PointerHandler* h = AsHandler(ended.handler.get());
    if (!h) return;
    h->OnPointerUp(d);
    // The up handler may have hidden or destroyed the control: ask again.
    if (!cancel && hitObject && FindHandler(hitObject) == ended.handler.get()) {
        if (PointerHandler* again = AsHandler(ended.handler.get())) again->OnPointerClick(d);
    }
}

}  // namespace engine
