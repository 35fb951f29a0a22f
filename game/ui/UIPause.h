#pragma once
// The pause panel over the frozen level (time scale 0): resume where the level
// stood, or abandon it and go home to the menu. Both buttons set the time scale
// back to 1 first.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
}

class UIPause : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIPause";

    engine::Ref<engine::Button> resume;
    engine::Ref<engine::Button> home;

    // Back into play without a screen change: the HUD keeps its key images.
    void Resume();
    // The menu transition: the level is reloaded from its start behind the
    // covered screen; the coins picked up in it are not paid.
    void Home();

    void Start() override;
};
