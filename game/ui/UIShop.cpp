#include "game/ui/UIShop.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/Const.h"
#include "game/core/Saturating.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/services/AnimationObjectManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/ShopButtons.h"
#include "game/ui/SkinPreview.h"

ENGINE_REGISTER_COMPONENT(UIShop, r) {
    r.Field("backHome", &UIShop::backHome)
        .Field("buySkin", &UIShop::buySkin)
        .Field("equipSkin", &UIShop::equipSkin)
        .Field("next", &UIShop::next)
        .Field("prev", &UIShop::prev)
        .Field("ownedBadge", &UIShop::ownedBadge)
        .Field("money", &UIShop::money)
        .Field("price", &UIShop::price)
        .Field("equipText", &UIShop::equipText)
        .Field("equipImg", &UIShop::equipImg)
        .Field("priceColor", &UIShop::priceColor)
        .Field("skinPanelImg", &UIShop::skinPanelImg)
        .Field("skinPanelSpr", &UIShop::skinPanelSpr)
        .Field("skinImg", &UIShop::skinImg)
        .Field("skinSpr", &UIShop::skinSpr)
        .Field("skinNameImg", &UIShop::skinNameImg)
        .Field("skinNameSpr", &UIShop::skinNameSpr)
        .Field("skinPrice", &UIShop::skinPrice)
        .Field("card", &UIShop::card)
        .Field("previewSpot", &UIShop::previewSpot);
}

namespace {

template <class T>
T At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : T{};
}

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void UIShop::Init() {
    if (backHome) backHome->onClick.AddListener([this] { Home(); });
    if (buySkin) buySkin->onClick.AddListener([this] { BuySkin(); });
    if (equipSkin) equipSkin->onClick.AddListener([this] { EquipSkin(); });
    if (next) next->onClick.AddListener([this] { Next(); });
    if (prev) prev->onClick.AddListener([this] { Prev(); });
}

void UIShop::EnableUIShop() {
    GameManager* gm = GameManager::Instance();
    if (money) money->SetText(std::to_string(gm->Money()));
    tempSkinID = gm->SkinUsed();
    UpdatePriceSkin();
    if (SkinPreview* preview = Preview()) preview->SetSkin(gm->SkinUsed());
    PopCard();
}

int UIShop::PriceOf(int skin) const {
    return At(skinPrice, skin);
}

void UIShop::UpdatePriceSkin() {
    GameManager* gm = GameManager::Instance();
    const int s = tempSkinID;
    const bool owned = s >= 0 && s < static_cast<int>(gm->skinBought.size()) && gm->skinBought[s];
    const bool worn = s == gm->SkinUsed();
    const ShopButtons b =
        ShopButtonsFor(owned, worn, gm->Money(), PriceOf(s), gm->TotalSkin(), Const::TOTAL_SKIN);

    if (skinImg) skinImg->SetSprite(At(skinSpr, s));
    if (skinNameImg) skinNameImg->SetSprite(At(skinNameSpr, s));
    if (skinPanelImg) skinPanelImg->SetSprite(At(skinPanelSpr, static_cast<int>(b.panel)));
    if (price) {
        price->SetText("<sprite=2> " + std::to_string(PriceOf(s)));
        if (b.priceColor < static_cast<int>(priceColor.size())) price->SetColor(priceColor[b.priceColor]);
    }
    if (buySkin) buySkin->SetInteractable(b.buyInteractable);
    if (equipSkin) equipSkin->SetInteractable(b.equipInteractable);
    SetShown(equipSkin.get(), b.equipShown);
    if (equipText) equipText->SetText(std::string(b.equipLabel));
    SetShown(buySkin.get(), b.buyShown);
    if (engine::GameObject* badge = ownedBadge.get()) badge->SetActive(owned);
}

void UIShop::Next() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    tempSkinID = tempSkinID + 1 >= Const::TOTAL_SKIN ? 0 : tempSkinID + 1;
    UpdatePriceSkin();
    if (SkinPreview* preview = Preview()) preview->SetSkin(tempSkinID);
    PopCard();
}

void UIShop::Prev() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    tempSkinID = tempSkinID <= 0 ? Const::TOTAL_SKIN - 1 : tempSkinID - 1;
    UpdatePriceSkin();
    if (SkinPreview* preview = Preview()) preview->SetSkin(tempSkinID);
    PopCard();
}

void UIShop::Home() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    UIManager::Instance()->UIState(UISTATE::MENU, 0);
}

void UIShop::EquipSkin() {
    feedback::Pulse();
    feedback::Sound(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    gm->SetSkinUsed(tempSkinID);
    if (::LevelController* level = gm->LevelController()) level->ChangeCharacter(gm->SkinUsed());
    UpdatePriceSkin();
}

void UIShop::BuySkin() {
    feedback::Sound(SFX::BUY);
    feedback::Pulse();
    GameManager* gm = GameManager::Instance();
    const int cost = PriceOf(tempSkinID);
    if (gm->Money() < cost) return;
    gm->SetMoney(gm->Money() - cost);
    if (tempSkinID >= 0 && tempSkinID < static_cast<int>(gm->skinBought.size()))
        gm->skinBought[tempSkinID] = true;
    gm->SaveSkinBought();
    if (money) money->SetText(std::to_string(gm->Money()));
    EquipSkin();
    gm->SetTotalSkin(SaturatingAdd(gm->TotalSkin(), 1));
    UpdatePriceSkin();
}

void UIShop::PopCard() {
    if (card)
        Anim::AnimationObjectManager::Growth(card->transform(), engine::Vec3(1), CARD_GROWTH_SECONDS, false,
                                             nullptr);
}

SkinPreview* UIShop::Preview() const {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->skinPreview.get() : nullptr;
}

void UIShop::OnEnable() {
    if (SkinPreview* preview = Preview()) preview->Show();
}

void UIShop::OnDisable() {
    if (SkinPreview* preview = Preview()) preview->Hide();
}

void UIShop::LateUpdate() {
    if (!previewSpot) return;
    if (SkinPreview* preview = Preview()) preview->StandIn(*previewSpot);
}
