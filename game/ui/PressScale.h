#pragma once
// The pressed look of the game's buttons and switches: while a finger holds the
// control down it shrinks a little, and springs back when released. Runs on real
// time, so the pause screen's buttons answer while the game is frozen.
//
// Put it beside the Button or Toggle on a control's object (the templates in
// "Prefabs/UI/Parts" do); it changes the object's own scale around its pivot.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Selectable;
}

class PressScale : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PressScale";

    float pressedScale = 0.92f;  // of the scale the object had when it woke
    float speed = 30;            // how fast it follows, per second (exponential)

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // The factor now applied (1 at rest).
    float current() const { return current_; }

private:
    engine::Ref<engine::Selectable> control;
    float restScale = 1;
    float current_ = 1;
};
