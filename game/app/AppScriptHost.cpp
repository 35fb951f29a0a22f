#include "game/app/AppScriptHost.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/script/ScriptKeys.h"
#include "engine/time/Engine.h"

using engine::Input;

namespace {
constexpr float REFERENCE_WIDTH = 1080.f;
}
using engine::Vec2;

std::optional<Vec2> AppScriptHost::CentreOf(engine::GameObject&) {
    return std::nullopt;
}

// The canvas keeps the reference width across the screen.
Vec2 AppScriptHost::CanvasToScreen(Vec2 canvas) {
    return canvas * (static_cast<float>(engine::Screen::drawableWidth()) / REFERENCE_WIDTH);
}

Vec2 AppScriptHost::ScreenToCanvas(Vec2 screen) {
    return screen * (REFERENCE_WIDTH / static_cast<float>(std::max(1, engine::Screen::drawableWidth())));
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

// What a window going to the background and coming back publishes; the window
// itself is left alone, so a watched run stays in view.
void AppScriptHost::SetWindowShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    using engine::WindowEventType;
    if (shown) {
        engine::WindowEvents::Publish({WindowEventType::RESTORED});
        engine::WindowEvents::Publish({WindowEventType::FOCUS_GAINED});
    } else {
        engine::WindowEvents::Publish({WindowEventType::FOCUS_LOST});
        engine::WindowEvents::Publish({WindowEventType::MINIMIZED});
    }
}

std::string AppScriptHost::Screenshot(const std::string&) {
    return "screenshots need the renderer, which this build does not have yet";
}
