#pragma once
// The skin shop: browse the six skins with next and previous, buy the browsed
// one with coins (it is worn at once) or wear an owned one. The shop's preview
// turns the browsed skin in `previewSpot`; the card under it pops in on every
// showing and browse.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Sprite;
class Text;
class UIImage;
}  // namespace engine
class SkinPreview;

class UIShop : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIShop";
    // Seconds of each half of the card's pop-in.
    static constexpr float CARD_GROWTH_SECONDS = 0.15f;

    engine::Ref<engine::Button> backHome;
    engine::Ref<engine::Button> buySkin;
    engine::Ref<engine::Button> equipSkin;
    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> prev;
    // Optional: the card's "Owned" tab, shown exactly when the browsed skin is owned
    // (the price stays, as it always does).
    engine::Ref<engine::GameObject> ownedBadge;
    engine::Ref<engine::Text> money;      // the balance, plain digits
    engine::Ref<engine::Text> price;      // "<sprite=2> " + the browsed skin's price
    engine::Ref<engine::Text> equipText;  // "Equipped" or "Equip"
    engine::Ref<engine::UIImage> equipImg;
    std::vector<engine::Color> priceColor;  // 0: affordable, 1: not
    engine::Ref<engine::UIImage> skinPanelImg;
    std::vector<engine::Sprite*> skinPanelSpr;  // 0: not owned, 1: owned, 2: worn
    engine::Ref<engine::UIImage> skinImg;
    std::vector<engine::Sprite*> skinSpr;
    engine::Ref<engine::UIImage> skinNameImg;
    std::vector<engine::Sprite*> skinNameSpr;
    std::vector<int> skinPrice;
    // The layout's additions: the card that pops in, and where the model stands.
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::RectTransform> previewSpot;

    // Once, at boot, after the saved data is loaded: the button handlers.
    virtual void Init();
    // Each time the shop is shown: the balance, the worn skin browsed.
    virtual void EnableUIShop();
    // Redraws the shop for the browsed skin.
    void UpdatePriceSkin();

    void Next();
    void Prev();
    void Home();
    void EquipSkin();
    void BuySkin();

    int browsedSkin() const { return tempSkinID; }
    // The turning model of the browsed skin (the screen manager's shop preview).
    SkinPreview* Preview() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int PriceOf(int skin) const;
    void PopCard();

    int tempSkinID = 0;
};
