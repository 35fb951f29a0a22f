#pragma once
// What a script drives: the application shell implements this over the real
// input queue, the UI canvas, the window and the renderer, so a script's taps go
// through the same pointer routing as a finger. Positions are canvas units (the
// UI canvas' space: the 1080 x 1920 reference scaled to the window, origin bottom
// left, y up).
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Centre of the UI object's rectangle in canvas units, active or not;
    // nullopt when it has no rectangle (not a UI object).
    virtual std::optional<Vec2> CentreOf(GameObject& object) = 0;
    // The pointer the script presses, moves and releases; each takes effect at
    // the start of the next frame.
    virtual void PointerDown(Vec2 canvas) = 0;
    virtual void PointerMove(Vec2 canvas) = 0;
    virtual void PointerUp(Vec2 canvas) = 0;
    // Joystick axes held until set again; (0, 0) releases.
    virtual void Stick(Vec2 axes) = 0;
    // A key by its script name (IsScriptKeyName), down or up at the next frame.
    virtual void Key(std::string_view name, bool down) = 0;
    // Minimise or restore the window (headless: the same events, no window).
    virtual void SetWindowShown(bool shown) = 0;
    // Writes the current frame as PNG; an empty string on success, else the reason.
    virtual std::string Screenshot(const std::string& file) = 0;
};

}  // namespace engine
