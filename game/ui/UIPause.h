#pragma once
// The pause panel over the frozen level: resume, or home to the menu. Its
// content comes with the screens; the screen manager calls what is here.
#include "engine/object/Component.h"

class UIPause : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIPause";
};
