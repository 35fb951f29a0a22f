#pragma once
// The lose screen: the fixed reward, the balance and the coin flight. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UILose : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UILose";

    // When the screen is shown: the lose sound, the reward and the balance.
    virtual void EnableUI() {}
};
