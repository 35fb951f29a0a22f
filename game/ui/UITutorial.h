#pragma once
// The tutorial pages shown before play while a tutorial is due. Its
// content comes with the screens; the screen manager calls what is here.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"

class UITutorial : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UITutorial";

    // Each time the tutorial is shown: its first page.
    virtual void EnableUI() {}
};
