#pragma once
// The skin shop: browse, buy and equip skins. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UIShop : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIShop";

    // Once, at boot, after the saved data is loaded: the button handlers.
    virtual void Init() {}
    // Each time the shop is shown: the balance and the worn skin.
    virtual void EnableUIShop() {}
};
