#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UI.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, r) {
    r.Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("stretch", &RectTransform::Stretch);
}

RectTransform* RectTransform::Of(const GameObject& go) {
    for (auto& c : go.components()) {
        const char* n = c->typeName();
        if ((n == TYPE_NAME || std::strcmp(n, TYPE_NAME) == 0) && !c->IsDestroyed())
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    Sync();
    anchorMin_ = v;
    UI::MarkChanged();
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    Sync();
    anchorMax_ = v;
    UI::MarkChanged();
}
void RectTransform::SetPivot(const Vec2& v) {
    Sync();
    pivot_ = v;
    UI::MarkChanged();
}
void RectTransform::SetSizeDelta(const Vec2& v) {
    sizeDelta_ = v;
    UI::MarkChanged();
}
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::Stretch(float inset) {
    Sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-2 * inset, -2 * inset};
    anchoredPosition_ = {0, 0};
    anchoredExplicit_ = true;
    if (laidOut_) {
        Vec3 lp = transform().localPosition();
        lastLocal_ = {anchorRef_.x, anchorRef_.y, lp.z};
        transform().SetLocalPosition(lastLocal_);
    }
    UI::MarkChanged();
}

// Picks up a move of the Transform made behind our back (a tween, a script).
void RectTransform::Sync() const {
    if (!laidOut_) return;
    const Vec3& lp = transform().localPosition();
    if (lp != lastLocal_) {
        anchoredPosition_ = Vec2(lp.x, lp.y) - anchorRef_;
        lastLocal_ = lp;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    Sync();
    anchoredPosition_ = p;
    anchoredExplicit_ = true;
    if (laidOut_) {
        Vec3 lp = transform().localPosition();
        Vec3 want{anchorRef_.x + p.x, anchorRef_.y + p.y, lp.z};
        lastLocal_ = want;
        if (want != lp) transform().SetLocalPosition(want);
    }
}

bool RectTransform::Layout(const Vec2& parentSize, const Vec2& parentPivot) {
    Vec2 span = anchorMax_ - anchorMin_;
    Vec2 size = parentSize * span + sizeDelta_;
    size = glm::max(size, Vec2(0, 0));
    Vec2 parentMin = -parentPivot * parentSize;
    Vec2 ref = parentMin + parentSize * (anchorMin_ + span * pivot_) + safeOffset_;
    const Vec3& lp = transform().localPosition();
    if (!laidOut_) {
        // A template that placed the Transform and gave no anchored position keeps the Transform's place.
        if (!anchoredExplicit_ && (lp.x != 0 || lp.y != 0)) anchoredPosition_ = Vec2(lp.x, lp.y) - ref;
        lastLocal_ = lp;
        laidOut_ = true;
        anchorRef_ = ref + Vec2(1, 1);  // force the write below
    }
    Sync();
    if (ref != anchorRef_) {
        anchorRef_ = ref;
        Vec3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
        lastLocal_ = want;
        if (want != lp) transform().SetLocalPosition(want);
    }
    UIRect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    bool changed = !(r == rect_);
    rect_ = r;
    return changed;
}

bool RectTransform::SetRootRect(const Vec2& size) {
    anchorMin_ = anchorMax_ = pivot_ = {0, 0};
    sizeDelta_ = size;
    laidOut_ = true;
    anchorRef_ = {0, 0};
    anchoredPosition_ = {0, 0};
    lastLocal_ = transform().localPosition();
    UIRect r{0, 0, size.x, size.y};
    bool changed = !(r == rect_);
    rect_ = r;
    return changed;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec2 a = rect_.min(), b = rect_.max();
    Vec2 c[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i].x, c[i].y, 0, 1));
}

Vec3 RectTransform::WorldCenter() const {
    Vec2 c = rect_.center();
    return Vec3(transform().localToWorldMatrix() * Vec4(c.x, c.y, 0, 1));
}

void RectTransform::OnEnable() {
    UI::MarkChanged();
}
void RectTransform::OnDisable() {
    UI::MarkChanged();
}
void RectTransform::OnDestroy() {
    UI::MarkChanged();
}

}  // namespace engine
