#pragma once
// The main menu over the loaded stage: the coin balance and the play, settings
// and shop buttons. Play goes straight into the level (already loaded behind the
// menu) or, while a tutorial is due, to the tutorial screen.
//
// The methods the screen manager calls are virtual so the flow's tests can watch them.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIMenu : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIMenu";

    engine::Ref<engine::Text> money;  // the saved balance (suffixed from 10,000)
    engine::Ref<engine::Button> settings;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> shop;

    // Each time the menu is shown: the balance is redrawn.
    virtual void EnableUI();

    void Play();
    void Setting();
    void Shop();

    void Start() override;
};
