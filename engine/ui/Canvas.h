#pragma once
// A screen-space canvas drawn over the 3D view. Its size in canvas units follows
// the window: the reference resolution (1080 x 1920 by default) is scaled to fit
// the window (EXPAND: the whole reference rectangle is always visible and the
// canvas grows along the longer side), so anchored layouts hold from 4:3 to 21:9,
// in portrait phones and landscape desktop windows alike.
//
// Canvas space: canvas units, origin at the canvas' bottom-left corner, y up. It is
// the canvas object's local space; with the canvas at the scene root and an identity
// transform (the usual case) world positions of UI elements are canvas positions, so
// a tween can move one element onto another.
//
// The canvas lays its tree out and rebuilds geometry only when something changed:
// a property setter of a UI component, an activation, a Transform moved, a sibling
// order or parent changed, or the window resized. A frame where nothing changed
// costs one pass over the tree comparing version numbers.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Overlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

enum class CanvasScaleMode { EXPAND, SHRINK, MATCH };

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    CanvasScaleMode scaleMode = CanvasScaleMode::EXPAND;
    // MATCH only: 0 follows the width, 1 the height, between blends them.
    float match = 0.5f;
    // Canvases are drawn in increasing order; equal orders in creation order.
    int sortingOrder = 0;

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vec2 size() const;
    // The platform's safe area (notches, cut-outs) in canvas space.
    UIRect safeArea() const;

    Vec2 CanvasToWindow(const Vec2& canvasPoint) const;
    Vec2 WindowToCanvas(const Vec2& windowPoint) const;

    // What the last layout found, in drawing order (later on top).
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
        float m[6];     // local rect space -> window pixels: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5
        float clip[4];  // window pixels x, y, w, h; w < 0: none
        float alpha;    // product of the canvas groups above
        bool interactable;
        bool blocksRaycasts;
    };
    const std::vector<Item>& items() const { return items_; }

    // Layout (and, with `geometry`, each dirty graphic's vertices) when anything changed.
    // True when it rebuilt anything.
    bool Refresh(bool geometry);
    // The topmost raycast target under a window point, or nullptr.
    const Item* Raycast(const Vec2& windowPoint) const;
    // Appends this canvas' geometry, as of the last Refresh(true).
    void AppendTo(OverlayList& out) const;
    bool IsNested() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Node {
        const Transform* t;
        uint64_t version;
        uint32_t firstChild, childCount;
    };
    struct Ctx {
        Vec2 parentSize, parentPivot;
        float clip[4];
        float alpha;
        bool interactable, blocksRaycasts;
    };
    bool Unchanged() const;
    void Walk(const Transform& t, const Ctx& ctx, bool geometry);
    void Snapshot(const Transform& t);
    void FitSafeArea(RectTransform& rt) const;
    // How far SafeInset moves `rt` in from the screen edges it is anchored to.
    Vec2 SafeOffset(const RectTransform& rt) const;

    std::vector<Item> items_;
    std::vector<Node> nodes_;
    std::vector<const Transform*> childSnapshot_;
    Mat4 canvasFromWorld_{1.f};
    float scale_ = 1, screenH_ = 0;
    Vec2 builtScreen_{0, 0};
    uint64_t builtEpoch_ = 0;
    bool builtGeometry_ = false;
    bool registered_ = false;
};

}  // namespace engine
