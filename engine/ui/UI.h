#pragma once
// The UI toolkit's entry points: the window it draws into, the overlay it hands
// the renderer, pointer input and its injection, and coordinate conversion.
//
// Per frame: in the engine's pointer-routing phase (after Start, before Update;
// the input module sampled the frame's fingers at the frame's start) the canvases
// are laid out if anything changed and the pointer events queued since the last
// frame are routed, so button, toggle and slider handlers run on the main thread
// inside the frame, never during layout, and before every Update of the frame.
// The renderer calls Overlay() when it draws; it rebuilds geometry only when
// something changed since the last call.
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/render/Overlay.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

class UI {
public:
    // The UI draws in the Screen's render resolution (engine/platform/Screen.h), which
    // the window reports; SetScreenSize sets that (tests, tools). The safe area is what
    // the platform reports, in the same pixels (origin top left); zero size means the
    // whole screen.
    static void SetScreenSize(int width, int height);
    static void SetSafeArea(const UIRect& windowPixels);
    static Vec2 screenSize();
    static UIRect safeAreaPixels();

    // Anything that changes layout or geometry calls this (component setters do).
    static void MarkChanged() { ++epoch_; }
    static uint64_t epoch() { return epoch_; }

    // The overlay for the renderer: every canvas' geometry in drawing order.
    static const OverlayList& Overlay();
    // Lays the canvases out now (positions read in the same frame as a change).
    static void ForceLayout();

    // Pointer input. Fingers and the mouse come from the input module (Input::Pointers)
    // at each frame start; other sources submit raw events in screen pixels, and the
    // script runner and tests inject in canvas units. Events queue up and are routed in
    // order at the start of the next frame (or by ProcessEvents).
    static void SubmitPointer(const PointerInput& e);
    static void PointerDown(int64_t id, const Vec2& canvasPoint);
    static void PointerMove(int64_t id, const Vec2& canvasPoint);
    static void PointerUp(int64_t id, const Vec2& canvasPoint);
    // A press and release at one point, as one tap of a finger of its own.
    static void TapAt(float canvasX, float canvasY);
    // Routes what is queued now.
    static void ProcessEvents();
    // Puts ProcessEvents into `engine`'s pointer-routing phase; once per engine
    // (a canvas does it when first enabled).
    static void Install(Engine& engine);
    // The topmost raycast target's object at a canvas point, or nullptr.
    static GameObject* Raycast(const Vec2& canvasPoint);
    // Pointer ids currently held down (routing state), for tests and tools.
    static int pressedPointerCount();

    // Conversions use the lowest-ordered canvas (the game has one).
    static Canvas* mainCanvas();
    static Vec2 CanvasToWindow(const Vec2& canvasPoint);
    static Vec2 WindowToCanvas(const Vec2& windowPoint);

    // Used by Canvas.
    static void Register(Canvas* c);
    static void Unregister(Canvas* c);

private:
    static inline uint64_t epoch_ = 1;
};

}  // namespace engine
