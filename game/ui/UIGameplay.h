#pragma once
// The in-game HUD: the level number, one key slot per key of the stage (an empty
// key that fills in gold when the key is taken), the pause button, and beneath
// them the joystick's play area.
//
// The methods the screen manager calls, and the key count the player tells the
// level's events, are virtual so the flow's tests can watch them.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

class UIGameplay : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIGameplay";

    engine::Ref<engine::Button> pause;                      // opens the pause screen (Home)
    std::vector<engine::Ref<engine::UIImage>> progressBtn;  // key slot i shows key i
    std::vector<engine::Sprite*> progressSpr;               // 0: still to find, 1: collected
    engine::Ref<engine::Text> level;                        // the saved level, plain digits
    // Optional: the strip behind the slots, fitted to the slots shown.
    engine::Ref<engine::RectTransform> keyStrip;
    float slotSpacing = 130;  // canvas units between slot centres

    // Each time play is shown: the level and the key slots, all empty, then the
    // keys already counted.
    virtual void EnableUI();
    // A key was counted: slots up to GameManager's Keycount show collected. Only
    // ever fills slots; EnableUI empties them.
    virtual void UpdateUI();

    // The pause button: only while the level is being played.
    void Home();

    void Start() override;
    // While shown, every key the player counts redraws the slots (UpdateUI).
    void OnEnable() override;
    void OnDisable() override;
    // Desktop habits: P and a gamepad's Start open the pause screen in play, as
    // the pause button does (not while a screen change is pending).
    void Update() override;

private:
    // Shows as many slots as the stage has keys (all of them when the stage
    // does not say), centred.
    void LayOutSlots();

    int keysCountedId = 0;  // listener id in the level's events
};
