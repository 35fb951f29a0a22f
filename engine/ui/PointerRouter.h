#pragma once
// Routes pointer events to handlers. Each pointer id is its own stream: a press
// goes to the handler above the topmost raycast target under it (nothing, when
// the target has none: the press is simply blocked), that pointer's moves and
// release go to the same handler, and a click is a release over that handler.
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerRouter {
public:
    // Pointer ids from this value downwards are injected taps.
    static constexpr int64_t INJECTED_ID_BASE = -1000000;

    void Queue(const PointerInput& e) { queue_.push_back(e); }
    // `canvases` in drawing order (the last is on top).
    void Route(const std::vector<Canvas*>& canvases);
    void Reset();
    int pressedCount() const { return static_cast<int>(pointers_.size()); }

    static const Canvas::Item* Raycast(const std::vector<Canvas*>& canvases, const Vec2& window,
                                       Canvas** canvasOut = nullptr);
    // The first enabled handler on `go` or above it.
    static Component* FindHandler(GameObject* go);

private:
    struct Pointer {
        int64_t id;
        Ref<Component> handler;
        Ref<Canvas> canvas;
        Vec2 pressPosition, lastPosition;
    };
    void Down(const std::vector<Canvas*>& canvases, const PointerInput& e);
    void Move(const std::vector<Canvas*>& canvases, const PointerInput& e);
    void Up(const std::vector<Canvas*>& canvases, const PointerInput& e, bool cancel);
    Pointer* Find(int64_t id);

    std::vector<PointerInput> queue_, work_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
