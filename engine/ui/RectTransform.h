#pragma once
// Where a UI element sits inside its parent's rectangle. The object's Transform
// stays the one source of its local position, rotation and scale (tweens move
// it directly); the rect transform keeps anchors, pivot and size, and places the
// Transform when the parent's rectangle changes.
//
// Units are canvas units (see Canvas.h). A rect's local space has its origin at
// the pivot: the rect runs from -pivot * size to (1 - pivot) * size, y up.
//
//   anchorMin/anchorMax  corners in the parent's rect, 0..1 (equal: a point anchor)
//   pivot                the point of the rect its position refers to, 0..1
//   anchoredPosition     the pivot's offset from the anchor reference point
//   sizeDelta            size minus the anchors' span (the size, for a point anchor)
#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;  // min corner and size
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UIRect&) const = default;
};

class Graphic;
class CanvasGroup;
class RectMask;
class SafeArea;
class SafeInset;

class RectTransform : public Component {
public:
    static constexpr const char* TYPE_NAME = "RectTransform";

    // The rect transform of an object, found without a dynamic cast (layout asks for every node).
    static RectTransform* Of(const GameObject& go);

    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    // Both anchors to one point, or stretched over the parent with `inset` margins.
    void SetAnchors(const Vec2& min, const Vec2& max);
    void Stretch(float inset = 0);

    // The pivot's position relative to the anchors. Reading it after a tween moved the
    // Transform gives the moved position.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(const Vec2& p);
    // Shorthands for tweens.
    float anchoredX() const { return anchoredPosition().x; }
    float anchoredY() const { return anchoredPosition().y; }

    // The rect in its own local space, as of the last layout.
    const UIRect& rect() const { return rect_; }
    // Corners in world space (bottom left, top left, top right, bottom right).
    void GetWorldCorners(Vec3 out[4]) const;
    // Centre of the rect in world space (canvas space when the canvas sits at the origin).
    Vec3 WorldCenter() const;

    // Layout, called by the canvas top-down: places this rect in a parent rect of
    // `parentSize` whose pivot is `parentPivot`. Returns true when the rect's size changed.
    bool Layout(const Vec2& parentSize, const Vec2& parentPivot);
    // The canvas root's rect is set by the canvas itself (size, pivot at the origin).
    bool SetRootRect(const Vec2& size);
    bool laidOut() const { return laidOut_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The enabled UI components on the same object; they link themselves in OnEnable and
    // unlink in OnDisable, so a layout pass needs no lookups.
    Graphic* graphic() const { return graphic_; }
    CanvasGroup* group() const { return group_; }
    RectMask* mask() const { return mask_; }
    SafeArea* safeArea() const { return safeArea_; }
    SafeInset* safeInset() const { return safeInset_; }
    // Added to the anchor reference point by the layout, not to the anchored
    // position: the canvas sets it for SafeInset (0 otherwise).
    void SetSafeOffset(const Vec2& offset) { safeOffset_ = offset; }
    template <class T>
    static void Link(T* c, bool on) {
        RectTransform* rt = c->template GetComponent<RectTransform>();
        if (!rt) return;
        T*& slot = rt->SlotOf(c);
        if (on && !slot)
            slot = c;
        else if (!on && slot == c)
            slot = nullptr;
    }

private:
    Graphic*& SlotOf(Graphic*) { return graphic_; }
    CanvasGroup*& SlotOf(CanvasGroup*) { return group_; }
    RectMask*& SlotOf(RectMask*) { return mask_; }
    SafeArea*& SlotOf(SafeArea*) { return safeArea_; }
    SafeInset*& SlotOf(SafeInset*) { return safeInset_; }
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    RectMask* mask_ = nullptr;
    SafeArea* safeArea_ = nullptr;
    SafeInset* safeInset_ = nullptr;
    Vec2 safeOffset_{0, 0};

    void Sync() const;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};
    bool anchoredExplicit_ = false;
    // Layout cache.
    bool laidOut_ = false;
    Vec2 anchorRef_{0, 0};
    mutable Vec3 lastLocal_{0, 0, 0};
    UIRect rect_;
};

}  // namespace engine
