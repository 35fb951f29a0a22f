// SDL events into the input queue, and the gamepads SDL opens for us.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/SdlGamepads.h"

namespace engine {

using input_detail::InputEvent;

// HandleEvent casts SDL's scancodes and button numbers straight into event codes with no lookup
// table, so the engine's enums must carry the same values. These checks break the build if they
// drift. Several names sit at the end of an implicitly numbered run, where a missing entry would
// show: F1 is 58, so F12 must come out as 69.
static_assert(static_cast<int>(KeyCode::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(KeyCode::ALPHA0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(KeyCode::ESCAPE) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(KeyCode::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(KeyCode::UP_ARROW) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(KeyCode::RIGHT_ALT) == SDL_SCANCODE_RALT);
static_assert(static_cast<int>(KeyCode::APP_BACK) == SDL_SCANCODE_AC_BACK);
static_assert(KEY_CODE_COUNT == SDL_NUM_SCANCODES);
static_assert(static_cast<int>(GamepadButton::B) == SDL_CONTROLLER_BUTTON_B);
static_assert(static_cast<int>(GamepadButton::DPAD_RIGHT) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(GAMEPAD_BUTTON_COUNT == SDL_CONTROLLER_BUTTON_MISC1);

namespace {

// Until SetScreenSize is called, both sizes are equal, so mouse positions pass through unscaled.
struct Screen {
    int windowW = 540, windowH = 960;
    int drawableW = 540, drawableH = 960;
};

Screen& Metrics() {
    static Screen s;
    return s;
}

// Owns the open handles: OpenController adds one, CloseController closes and erases it.
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> c;
    return c;
}

// Scales window points to drawable pixels per axis. With a window 540 wide and a drawable 1080
// wide, x = 100 becomes 200. A zero window size falls back to a scale of 1 instead of dividing by
// zero.
Vec2 FromWindowPoints(int x, int y) {
    const Screen& s = Metrics();
    float sx = s.windowW > 0 ? static_cast<float>(s.drawableW) / static_cast<float>(s.windowW) : 1.f;
    float sy = s.windowH > 0 ? static_cast<float>(s.drawableH) / static_cast<float>(s.windowH) : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so the drawable size alone is enough: y =
// 0.5 on a height of 960 gives 480.
Vec2 FromNormalised(float x, float y) {
    const Screen& s = Metrics();
    return {x * static_cast<float>(s.drawableW), y * static_cast<float>(s.drawableH)};
}

// The raw range is lopsided: -32768 / 32767 is slightly below -1, which the clamp brings back to
// -1.
float StickValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
}

// The device index serves only to open the pad. Later events name it by instance id, so that id is
// read from the open handle and queued.
void OpenController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    Controllers().push_back(c);
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    input_detail::Push({InputEvent::PAD_ADDED, true, 0, id});
}

// Takes an instance id, not a device index. PAD_REMOVED is queued even when no open handle
// matches.
void CloseController(SDL_JoystickID id) {
    auto& cs = Controllers();
    for (auto it = cs.begin(); it != cs.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            cs.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    input_detail::Push({InputEvent::PAD_REMOVED, false, 0, id});
}

// An unknown window leaves the last known sizes in place.
void UpdateScreenFromWindow(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // Without a usable drawable size, points count as pixels, which makes the scale 1.
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    Input::SetScreenSize(ww, wh, dw, dh);
}

}  // namespace

// Exposed to the haptics layer, which rumbles the pads that input opened.
namespace input_detail {
// This is the live list, not a copy: it changes as HandleEvent opens and closes pads, so iterators
// and handles from it should not be kept across events.
const std::vector<SDL_GameController*>& OpenControllers() {
    return Controllers();
}
}  // namespace input_detail

// Takes effect at once, while input events wait in the queue. Positions are converted when an
// event is handled, so those already queued keep the old scale.
void Input::SetScreenSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    Screen& s = Metrics();
    s.windowW = std::max(windowWidth, 0);
    s.windowH = std::max(windowHeight, 0);
    s.drawableW = std::max(drawableWidth, 0);
    s.drawableH = std::max(drawableHeight, 0);
}

void Input::HandleEvent(const SDL_Event& e) {
    using input_detail::Push;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat would otherwise queue further KEY down events while a key is held.
            if (e.key.repeat) return;
            Push({InputEvent::KEY, e.type == SDL_KEYDOWN, static_cast<int>(e.key.keysym.scancode)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; their finger events report them.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // Renumbers to MouseButton's order, since SDL counts its buttons from 1. Extra buttons
            // map to -1 and are dropped below.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_MIDDLE ? 1
                         : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                                                : -1;
            if (button < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = FromWindowPoints(e.button.x, e.button.y);
            Push({InputEvent::MOUSE_BUTTON, down, button, 0, p});
            // The left button is queued twice, once as a mouse button and once as the mouse
            // pointer, both at the same position.
            if (button == 0)
                Push(
                    {down ? InputEvent::POINTER_DOWN : InputEvent::POINTER_UP, down, 0, MOUSE_POINTER_ID, p});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p = FromWindowPoints(e.motion.x, e.motion.y);
            Push({InputEvent::MOUSE_MOVE, false, 0, 0, p});
            // Queued for every motion, whether or not the left button is held.
            Push({InputEvent::POINTER_MOVE, false, 0, MOUSE_POINTER_ID, p});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With SDL_MOUSE_TOUCH_EVENTS the mouse also arrives as a finger; its
            // mouse events report it.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            InputEvent::Type t = e.type == SDL_FINGERDOWN ? InputEvent::POINTER_DOWN
                                 : e.type == SDL_FINGERUP ? InputEvent::POINTER_UP
                                                          : InputEvent::POINTER_MOVE;
            // Finger ids go through unchanged as pointer ids, which is how the down, move and up
            // of one contact are matched.
            Push({t, e.type != SDL_FINGERUP, 0, static_cast<int64_t>(e.tfinger.fingerId),
                  FromNormalised(e.tfinger.x, e.tfinger.y)});
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; for the removal and the button and axis
            // events it is an instance id.
            OpenController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Push({InputEvent::PAD_BUTTON, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.button,
                  e.cbutton.which});
            return;
        case SDL_CONTROLLERAXISMOTION:
            // Only the left stick is forwarded; other axes, triggers included, are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Push({InputEvent::PAD_AXIS, false, 0, e.caxis.which, {0, 0}, StickValue(e.caxis.value)});
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downwards
                Push({InputEvent::PAD_AXIS, false, 1, e.caxis.which, {0, 0}, -StickValue(e.caxis.value)});
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenFromWindow(e.window.windowID);
            return;
        default:
            return;
    }
}

}  // namespace engine
