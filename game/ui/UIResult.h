#pragma once
// What the win and lose screens share: the reward and balance texts, and the
// press of either of their two buttons, which pays the level's reward into the
// saved balance with the coin flight and one second later hands over to a fade
// transition.
//
// The coin flight: the input blocker goes up, six coin images burst out of their
// origin and fly one after the other to `coinObj` (the coin of the balance pill).
// Each arrival plays the coin sound, pulses, and saves a share of the reward (a
// sixth, truncated); the last one saves the exact total, so the balance ends at
// the old balance plus the whole reward. The balance text shows each step.
//
// While the screen is shown, its skin preview stands in `previewSpot`, and the
// stage's own player character is hidden: the preview is the player stepping
// into the spotlight (the stage is reloaded behind the transition anyway).
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine
class SkinPreview;

class UIResult : public engine::Component {
public:
    // Number of coins that fly; each but the last credits a sixth of the reward.
    static constexpr int COIN_COUNT = 6;
    // Real seconds from the press to the transition.
    static constexpr float TRANSITION_DELAY = 1;
    static constexpr float BURST_SECONDS = 0.2f;
    static constexpr float FLIGHT_DELAY = 0.3f;
    static constexpr float FLIGHT_SECONDS = 0.3f;       // of the first coin
    static constexpr float FLIGHT_STEP_SECONDS = 0.1f;  // more for each later coin

    engine::Ref<engine::Text> playerCoin;                     // the balance, plain digits
    engine::Ref<engine::Text> reward;                         // "Reward <sprite=2> " + the reward
    std::vector<engine::Ref<engine::RectTransform>> getCoin;  // the flying coins, inactive at rest
    engine::Ref<engine::GameObject> coinObj;                  // where they fly to
    engine::Ref<engine::RectTransform> previewSpot;           // where the skin model stands

    // When the screen is shown: its sound, the reward and the balance.
    virtual void EnableUI() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Registers the shared fields on a screen type (beside the type, in its .cpp,
    // which includes the UI headers the references need).
    template <class C, class R>
    static void RegisterFields(R& r) {
        r.template Field<engine::Ref<engine::Text>>("playerCoin", &C::playerCoin);
        r.template Field<engine::Ref<engine::Text>>("reward", &C::reward);
        r.template Field<std::vector<engine::Ref<engine::RectTransform>>>("getCoin", &C::getCoin);
        r.template Field<engine::Ref<engine::GameObject>>("coinObj", &C::coinObj);
        r.template Field<engine::Ref<engine::RectTransform>>("previewSpot", &C::previewSpot);
    }

    // The preview this screen shows (the screen manager's win or lose preview).
    virtual SkinPreview* Preview() const = 0;

protected:
    // The texts of EnableUI, after the screen's own steps.
    void ShowRewardAndBalance();
    // A button's press: feedback, the flight, and `transition` one second later.
    void Collect(void (*transition)());
    // The coin flight.
    void GetMoneyAnimation();
    engine::Ref<engine::GameObject> hiddenPlayer;  // the stage's player, while the screen is shown
    int temp = 0;                                  // credited by each coin but the last
    int tempTotalCoin = 0;                         // the balance the flight ends at
};

// The two level transitions the result screens end with.
void StartMenuTransition();
void StartPlayTransition();
