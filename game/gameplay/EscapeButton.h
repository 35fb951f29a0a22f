#pragma once
// A floor button, pressed by whatever enters its trigger volume tagged "Player"
// or "Obstacle" (a pushed crate counts as the player does), in play or not.
//
// A key button (`isTrapButton` clear) is pressed once: it counts one key with the
// stage's player, sparkles blue, hides `pressedButtonHitbox` and sinks its cap;
// later entries do nothing. A trap button toggles on every entry: it sparkles
// pink, moves its cap down or up, and when the cap arrives (0.2 s later) shows
// the matching material and raises or lowers `trap`. Two entries close together
// both play out in order, so the last one decides where cap, material and trap
// end.
//
// A button whose template starts pressed shows the pressed cap on its first
// frame, without counting a key or moving a trap.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class EscapeButton : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "EscapeButton";

    // World heights of the cap and the trap, and how long they take to get there.
    static constexpr float CAP_PRESSED_Y = -0.05f;
    static constexpr float CAP_RELEASED_Y = 0.05f;
    static constexpr float CAP_SECONDS = 0.2f;
    static constexpr float TRAP_RAISED_Y = 0.f;
    static constexpr float TRAP_LOWERED_Y = -1.57f;
    static constexpr float TRAP_SECONDS = 0.5f;

    bool isPressed = false;  // the template value is the state at the start
    bool isTrapButton = false;
    engine::Ref<engine::GameObject> trap;                 // what a trap button raises and lowers
    engine::Ref<engine::GameObject> pressedButton;        // the cap
    engine::Ref<engine::GameObject> pressedButtonHitbox;  // hidden when a key button is pressed
    engine::Ref<engine::MeshRenderer> pressedButtonMeshRenderer;
    engine::Material* secondMaterial = nullptr;  // pressed
    engine::Material* firstMaterial = nullptr;   // released

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PressKey();
    void Toggle();
    // Cap to `height`; then `material` on the cap and, for a trap button, the trap.
    void MoveCap(float height, engine::Material* material, bool moveTrap, bool raise);
    void Sparkle(const char* effect);
    void ActivateTrap(bool activate);
};
