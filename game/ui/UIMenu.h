#pragma once
// The main menu: the coin balance and the play, settings and shop buttons. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UIMenu : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIMenu";

    // Each time the menu is shown: the balance is redrawn.
    virtual void EnableUI() {}
};
