#include <gtest/gtest.h>

#include "game/ui/ShopButtons.h"

namespace {

struct Case {
    const char* what;
    bool owned, worn;
    int money, price, totalSkin;
    ShopButtons want;
};

ShopButtons Want(bool buyShown, bool buyOn, int priceColor, bool equipShown, bool equipOn, const char* label,
                 ShopButtons::Panel panel) {
    ShopButtons b;
    b.buyShown = buyShown;
    b.buyInteractable = buyOn;
    b.priceColor = priceColor;
    b.equipShown = equipShown;
    b.equipInteractable = equipOn;
    b.equipLabel = label;
    b.panel = panel;
    return b;
}

}  // namespace

TEST(ShopButtons, EachStateOfABrowsedSkin) {
    const Case cases[] = {
        {"worn: only the equip button, not pressable", true, true, 100, 0, 0,
         Want(false, true, 0, true, false, "Equipped", ShopButtons::WORN)},
        {"owned, not worn: equip can be pressed", true, false, 0, 250, 1,
         Want(false, false, 1, true, true, "Equip", ShopButtons::OWNED)},
        {"not owned, affordable", false, false, 300, 250, 0,
         Want(true, true, 0, false, true, "Equip", ShopButtons::NOT_OWNED)},
        {"not owned, price equals the balance: buyable", false, false, 250, 250, 0,
         Want(true, true, 0, false, true, "Equip", ShopButtons::NOT_OWNED)},
        {"not owned, one coin short", false, false, 249, 250, 0,
         Want(true, false, 1, false, true, "Equip", ShopButtons::NOT_OWNED)},
        {"six purchases counted: not buyable whatever the balance", false, false, 99999, 250, 6,
         Want(true, false, 1, false, true, "Equip", ShopButtons::NOT_OWNED)},
        {"five purchases: still buyable", false, false, 4000, 4000, 5,
         Want(true, true, 0, false, true, "Equip", ShopButtons::NOT_OWNED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopButtons got = ShopButtonsFor(c.owned, c.worn, c.money, c.price, c.totalSkin, 6);
        EXPECT_EQ(got.buyShown, c.want.buyShown);
        EXPECT_EQ(got.buyInteractable, c.want.buyInteractable);
        EXPECT_EQ(got.priceColor, c.want.priceColor);
        EXPECT_EQ(got.equipShown, c.want.equipShown);
        EXPECT_EQ(got.equipInteractable, c.want.equipInteractable);
        EXPECT_EQ(got.equipLabel, c.want.equipLabel);
        EXPECT_EQ(got.panel, c.want.panel);
    }
}
