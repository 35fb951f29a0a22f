#pragma once
// What the shop shows for the browsed skin, as pure logic: which of the buy and
// equip buttons is shown and pressable, the price colour, the equip label and
// the panel behind the skin's picture.
//
// An owned skin shows the equip button (not pressable and reading "Equipped"
// while worn) and no buy button; a skin not owned shows the buy button, not
// pressable and in the second price colour when the balance is short or every
// skin has been bought already.
#include <string_view>

struct ShopButtons {
    enum Panel { NOT_OWNED = 0, OWNED = 1, WORN = 2 };

    bool buyShown = false;
    bool buyInteractable = false;
    int priceColor = 0;  // index into the shop's two price colours
    bool equipShown = false;
    bool equipInteractable = false;
    std::string_view equipLabel;
    Panel panel = NOT_OWNED;

    bool operator==(const ShopButtons&) const = default;
};

// `totalSkin` counts purchases (the free skin not included); `totalSkins` is how
// many skins there are.
constexpr ShopButtons ShopButtonsFor(bool owned, bool worn, int money, int price, int totalSkin,
                                     int totalSkins) {
    ShopButtons b;
    b.panel = owned && worn ? ShopButtons::WORN : owned ? ShopButtons::OWNED : ShopButtons::NOT_OWNED;
    b.buyInteractable = true;
    b.priceColor = 0;
    if (money < price || totalSkin >= totalSkins) {
        b.buyInteractable = false;
        b.priceColor = 1;
    }
    b.equipInteractable = !worn;
    b.equipShown = owned;
    b.equipLabel = worn ? "Equipped" : "Equip";
    b.buyShown = !owned;
    return b;
}
