#include "game/app/AppScriptHost.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/script/ScriptKeys.h"
#include "engine/render/Screenshot.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr float REFERENCE_HEIGHT = 1920.f;
constexpr float REFERENCE_WIDTH = 1080.f;
}  // namespace

std::optional<Vec2> AppScriptHost::CentreOf(engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::UI::ForceLayout();  // a screen shown this frame has its rectangles now
    engine::Vec3 world = rect->WorldCenter();
    if (engine::Canvas* canvas = engine::UI::mainCanvas()) {
        engine::Vec4 local = canvas->transform().worldToLocalMatrix() * engine::Vec4(world, 1);
        return Vec2(local.x, local.y);
    }
    return Vec2(world.x, world.y);
}

// Canvas space (origin bottom left, y up) to the window's drawable pixels, where
// input reports fingers: through the canvas' own scaling, then out of the render
// resolution the UI draws at. Without a canvas, the reference canvas fills the width.
Vec2 AppScriptHost::CanvasToScreen(Vec2 canvas) {
    Vec2 render;
    if (engine::UI::mainCanvas()) {
        render = engine::UI::CanvasToWindow(canvas);
    } else {
        float s = static_cast<float>(engine::Screen::width()) / REFERENCE_WIDTH;
        render = Vec2(canvas.x * s, (REFERENCE_HEIGHT - canvas.y) * s);
    }
    return Vec2(render.x / engine::Screen::renderScaleX(), render.y / engine::Screen::renderScaleY());
}

Vec2 AppScriptHost::ScreenToCanvas(Vec2 screen) {
    Vec2 render(screen.x * engine::Screen::renderScaleX(), screen.y * engine::Screen::renderScaleY());
    if (engine::UI::mainCanvas()) return engine::UI::WindowToCanvas(render);
    float s = static_cast<float>(std::max(1, engine::Screen::width())) / REFERENCE_WIDTH;
    return Vec2(render.x / s, REFERENCE_HEIGHT - render.y / s);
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

// The frame as the scene stands now: drawn afresh (a headless run draws no frames
// of its own, and a window's last frame is already on screen) and read back
// before anything presents it.
std::string AppScriptHost::Screenshot(const std::string& file) {
    engine::RenderSystem* renderer = engine_.renderer();
    if (!renderer) return "screenshot needs a picture: run with --render offscreen (or in the window)";
    renderer->Render();
    if (!engine::Screenshot::Save(file)) return "could not write the screenshot " + file;
    return {};
}
