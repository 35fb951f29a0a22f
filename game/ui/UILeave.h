#pragma once
// The leave confirmation over the menu: cancel, or quit. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UILeave : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UILeave";

    // Closes the leave screen and returns to the menu (also the back key's answer).
    virtual void Cancel() {}
};
