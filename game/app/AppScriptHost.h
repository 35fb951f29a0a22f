#pragma once
// The script runner's view of the running game: taps and keys go into the
// engine's input queue like a finger's, so the UI's pointer routing decides
// what they hit; joystick axes are a virtual source of the named axes.
#include "engine/input/Pointer.h"
#include "engine/platform/script/ScriptHost.h"

namespace engine {
class Engine;
}

class AppScriptHost : public engine::ScriptHost {
public:
    // The script's finger; the platform's own finger ids are small.
    static constexpr engine::PointerId SCRIPT_POINTER_ID = 1 << 20;
    // The source name under which `stick` feeds "Horizontal" and "Vertical".
    static constexpr const char* STICK_SOURCE = "Script";

    explicit AppScriptHost(engine::Engine& engine) : engine_(engine) {}

    std::optional<engine::Vec2> CentreOf(engine::GameObject& object) override;
    void PointerDown(engine::Vec2 canvas) override;
    void PointerMove(engine::Vec2 canvas) override;
    void PointerUp(engine::Vec2 canvas) override;
    void Stick(engine::Vec2 axes) override;
    void Key(std::string_view name, bool down) override;
    void SetWindowShown(bool shown) override;
    std::string Screenshot(const std::string& file) override;

    // Canvas space (origin bottom left, y up) to the drawable pixels input reports, and back.
    static engine::Vec2 CanvasToScreen(engine::Vec2 canvas);
    static engine::Vec2 ScreenToCanvas(engine::Vec2 screen);

private:
    engine::Engine& engine_;
    bool shown_ = true;
};
