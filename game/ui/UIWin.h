#pragma once
// The win screen: the reward, the balance and the coin flight. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UIWin : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIWin";

    // When the screen is shown: the win sound, the reward and the balance.
    virtual void EnableUI() {}
};
