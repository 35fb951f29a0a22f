#include "game/ui/IconLabel.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(IconLabel, r) {
    r.Field("gap", &IconLabel::gap).Field("padding", &IconLabel::padding);
}

void IconLabel::OnEnable() {
    Arrange();
}

void IconLabel::LateUpdate() {
    Arrange();
}

void IconLabel::Arrange() {
    auto* face = GetComponent<engine::RectTransform>();
    engine::Transform* iconT = transform().Find("Icon");
    engine::Transform* labelT = transform().Find("Label");
    auto* label = labelT ? labelT->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* text = labelT ? labelT->gameObject().GetComponent<engine::Text>() : nullptr;
    auto* icon = iconT ? iconT->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!face || !label || !text) return;
    const bool hasIcon = icon && iconT->gameObject().activeSelf();
    // The face's width: its rect once laid out, its own size before.
    const float width = face->rect().width > 0 ? face->rect().width : face->sizeDelta().x;
    if (width <= 0) return;
    if (text->text() == laidText && text->fontSize() == laidSize && width == laidWidth && hasIcon == laidIcon)
        return;
    laidText = text->text();
    laidSize = text->fontSize();
    laidWidth = width;
    laidIcon = hasIcon;

    const float iconWidth = hasIcon ? icon->sizeDelta().x : 0;
    const float space = hasIcon ? gap * text->fontSize() : 0;
    const float room = std::max(width - 2 * padding - iconWidth - space, 0.f);
    // A little over the word's own width, so rounding never makes auto-size shrink it.
    const float word = std::min(text->PreferredSize().x + 4, room);
    const float left = (width - (iconWidth + space + word)) * 0.5f;
    const bool iconRight = hasIcon && icon->anchorMin().x >= 1 && icon->anchorMax().x >= 1;
    // The label stretches across the face (anchors 0..1), so its size is relative to it.
    const float wordCentre = iconRight ? left + word * 0.5f : left + iconWidth + space + word * 0.5f;
    label->SetAnchorMin({0, label->anchorMin().y});
    label->SetAnchorMax({1, label->anchorMax().y});
    label->SetPivot({0.5f, label->pivot().y});
    label->SetSizeDelta({word - width, label->sizeDelta().y});
    label->SetAnchoredPosition({wordCentre - width * 0.5f, label->anchoredPosition().y});
    if (!hasIcon) return;
    // The icon keeps its anchors on its side: measured from the left edge or the right one.
    const float iconCentre = iconRight ? left + word + space + iconWidth * 0.5f : left + iconWidth * 0.5f;
    const float anchorX = icon->anchorMin().x * width;
    icon->SetAnchoredPosition({iconCentre - anchorX, icon->anchoredPosition().y});
}
