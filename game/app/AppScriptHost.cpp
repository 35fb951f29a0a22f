#include "game/app/AppScriptHost.h"

#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/script/ScriptKeys.h"
#include "engine/time/Engine.h"

using engine::Input;
using engine::Vec2;

std::optional<Vec2> AppScriptHost::CentreOf(engine::GameObject&) {
    return std::nullopt;
}

Vec2 AppScriptHost::CanvasToScreen(Vec2 canvas) const {
    return canvas * (screenSize_.x / 1080.f);
}

void AppScriptHost::PointerDown(Vec2 canvas) {
    Input::InjectPointerDown(SCRIPT_POINTER_ID, CanvasToScreen(canvas));
}
void AppScriptHost::PointerMove(Vec2 canvas) {
    Input::InjectPointerMove(SCRIPT_POINTER_ID, CanvasToScreen(canvas));
}
void AppScriptHost::PointerUp(Vec2 canvas) {
    Input::InjectPointerUp(SCRIPT_POINTER_ID, CanvasToScreen(canvas));
}

void AppScriptHost::Stick(Vec2 axes) {
    if (axes == Vec2(0, 0)) {
        Input::ClearVirtualAxis("Horizontal", STICK_SOURCE);
        Input::ClearVirtualAxis("Vertical", STICK_SOURCE);
        return;
    }
    Input::SetVirtualAxis("Horizontal", STICK_SOURCE, axes.x);
    Input::SetVirtualAxis("Vertical", STICK_SOURCE, axes.y);
}

void AppScriptHost::Key(std::string_view name, bool down) {
    engine::KeyCode key = engine::ScriptKeyCode(name);
    if (key == engine::KeyCode::NONE) return;  // the parser admits only names ScriptKeyCode knows
    if (down)
        Input::InjectKeyDown(key);
    else
        Input::InjectKeyUp(key);
}

void AppScriptHost::SetWindowShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    engine::Trace::Emit("window", {{"shown", shown}});
}

std::string AppScriptHost::Screenshot(const std::string&) {
    return "screenshots need the renderer, which this build does not have yet";
}
