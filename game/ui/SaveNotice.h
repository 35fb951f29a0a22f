#pragma once
// One line on the main menu when the player's progress needs a word: it cannot
// be saved now ("Progress can't be saved: the disk is full"), or a damaged save
// was found and kept aside. It follows the preference store as the run goes (a
// full disk that gets room again takes the line away), and a tap dismisses it
// until something else goes wrong.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
struct PrefsHealth;
}  // namespace engine

class SaveNotice : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SaveNotice";

    engine::Ref<engine::GameObject> pill;  // shown while there is something to say
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Button> button;  // the pill itself: a tap dismisses it

    // The line for the store's state; empty when all is well.
    static std::string TextFor(const engine::PrefsHealth& health);

    void Start() override;
    void Update() override;
    void Dismiss();

private:
    std::string shown_;
    std::string dismissed_;
};
