#pragma once
// The settings panel: sound, music and vibration switches. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UISettings : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UISettings";

    // Once, at boot, after the saved data is loaded: the switches take the saved
    // values (a switch saved off is applied then, silently).
    virtual void Init() {}
    // Closes the panel and returns to the menu (also the back key's answer).
    virtual void Accept() {}
};
