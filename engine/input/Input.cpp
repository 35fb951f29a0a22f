#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/input/InputEvents.h"
#include "engine/time/Engine.h"

namespace engine {

using input_detail::InputEvent;

namespace {

// Sticks rest a little off centre; below this radius they read 0.
constexpr float STICK_DEAD_ZONE = 0.2f;
constexpr uint32_t BACK_BUTTON_BIT = 1u << static_cast<int>(GamepadButton::B);

struct Pad {
    int64_t id = 0;
    Vec2 stick{0, 0};
    uint32_t held = 0;
    uint32_t down = 0;
};

struct VirtualAxis {
    std::string axis;
    std::string source;
    float value = 0;
};

struct State {
    std::bitset<KEY_CODE_COUNT> keyHeld, keyDown, keyUp;
    uint8_t mouseHeld = 0, mouseDown = 0, mouseUp = 0;
    Vec2 mouse{0, 0};
    std::vector<Pointer> pointers;
    std::vector<Pad> pads;
    std::vector<VirtualAxis> virtuals;
    // Events wait here until the frame starts; the reserve keeps a steady state
    // free of allocation.
    std::vector<InputEvent> pending, later, applying;
    State() {
        pointers.reserve(16);
        pads.reserve(4);
        pending.reserve(256);
        later.reserve(64);
        applying.reserve(256);
    }
};

// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}

bool ValidKey(KeyCode k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < KEY_CODE_COUNT;
}

Pad* FindPad(int64_t id) {
    for (auto& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

Pad& PadFor(int64_t id) {
    if (Pad* p = FindPad(id)) return *p;
    S().pads.push_back({id});
    return S().pads.back();
}

Pointer* LivePointer(PointerId id) {
    auto& ps = S().pointers;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
        if (it->id == id && !it->released) return &*it;
    return nullptr;
}

void Apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEvent::KEY: {
            if (e.code <= 0 || e.code >= KEY_CODE_COUNT) return;
            size_t k = static_cast<size_t>(e.code);
            if (e.down && !s.keyHeld[k]) {
                s.keyHeld[k] = true;
                s.keyDown[k] = true;
            } else if (!e.down && s.keyHeld[k]) {
                s.keyHeld[k] = false;
                s.keyUp[k] = true;
            }
            return;
        }
        case InputEvent::MOUSE_BUTTON: {
            if (e.code < 0 || e.code >= MOUSE_BUTTON_COUNT) return;
            uint8_t bit = static_cast<uint8_t>(1u << e.code);
            s.mouse = e.position;
            if (e.down && !(s.mouseHeld & bit)) {
                s.mouseHeld |= bit;
                s.mouseDown |= bit;
            } else if (!e.down && (s.mouseHeld & bit)) {
                s.mouseHeld &= static_cast<uint8_t>(~bit);
                s.mouseUp |= bit;
            }
            return;
        }
        case InputEvent::MOUSE_MOVE:
            s.mouse = e.position;
            return;
        case InputEvent::POINTER_DOWN: {
            if (Pointer* p = LivePointer(e.id)) {
                // A press for a contact already down (a lost release): treat as a move.
                p->delta += e.position - p->position;
                p->moved = p->moved || e.position != p->position;
                p->position = e.position;
                return;
            }
            Pointer p;
            p.id = e.id;
            p.position = p.pressPosition = e.position;
            p.pressed = true;
            s.pointers.push_back(p);
            return;
        }
        case InputEvent::POINTER_MOVE:
            if (Pointer* p = LivePointer(e.id); p && e.position != p->position) {
                p->delta += e.position - p->position;
                p->position = e.position;
                p->moved = true;
            }
            return;
        case InputEvent::POINTER_UP:
            if (Pointer* p = LivePointer(e.id)) {
                if (e.position != p->position) {
                    p->delta += e.position - p->position;
                    p->position = e.position;
                    p->moved = true;
                }
                p->released = true;
            }
            return;
        case InputEvent::PAD_ADDED:
            PadFor(e.id);
            return;
        case InputEvent::PAD_REMOVED:
            std::erase_if(s.pads, [&](const Pad& p) { return p.id == e.id; });
            return;
        case InputEvent::PAD_BUTTON: {
            if (e.code < 0 || e.code >= GAMEPAD_BUTTON_COUNT) return;
            Pad& p = PadFor(e.id);
            uint32_t bit = 1u << e.code;
            if (e.down && !(p.held & bit)) {
                p.held |= bit;
                p.down |= bit;
            } else if (!e.down) {
                p.held &= ~bit;
            }
            return;
        }
        case InputEvent::PAD_AXIS: {
            Pad& p = PadFor(e.id);
            float v = std::clamp(e.value, -1.f, 1.f);
            if (e.code == 0) p.stick.x = v;
            if (e.code == 1) p.stick.y = v;
            return;
        }
    }
}

Vec2 WithDeadZone(Vec2 v) {
    float m = glm::length(v);
    if (m < STICK_DEAD_ZONE) return {0, 0};
    float scaled = (std::min(m, 1.f) - STICK_DEAD_ZONE) / (1.f - STICK_DEAD_ZONE);
    return v * (scaled / m);
}

bool AnyPadButton(GamepadButton b) {
    uint32_t bit = 1u << static_cast<int>(b);
    for (auto& p : S().pads)
        if (p.held & bit) return true;
    return false;
}

int Direction(bool negative, bool positive) {
    return (positive ? 1 : 0) - (negative ? 1 : 0);
}

}  // namespace

namespace input_detail {
void Push(const InputEvent& e) {
    S().pending.push_back(e);
}
void PushLater(const InputEvent& e) {
    S().later.push_back(e);
}
}  // namespace input_detail

void Input::Install(Engine& engine) {
    engine.AddFrameStartHook([] { Input::BeginFrame(); });
}

void Input::BeginFrame() {
    State& s = S();
    s.keyDown.reset();
    s.keyUp.reset();
    s.mouseDown = s.mouseUp = 0;
    for (auto& p : s.pads) p.down = 0;
    std::erase_if(s.pointers, [](const Pointer& p) { return p.released; });
    for (auto& p : s.pointers) {
        p.pressed = p.moved = false;
        p.delta = {0, 0};
    }
    // Swap rather than walk `pending` in place: nothing applied may queue more,
    // but a sink that logs could, and the queue must not grow under the walk.
    s.applying.swap(s.pending);
    s.pending.swap(s.later);
    for (const InputEvent& e : s.applying) Apply(e);
    s.applying.clear();
}

void Input::Reset() {
    State& s = S();
    s.keyHeld.reset();
    s.keyDown.reset();
    s.keyUp.reset();
    s.mouseHeld = s.mouseDown = s.mouseUp = 0;
    s.pointers.clear();
    s.pads.clear();
    s.virtuals.clear();
    s.pending.clear();
    s.later.clear();
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && S().keyHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && S().keyDown[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && S().keyUp[static_cast<size_t>(key)];
}

bool Input::anyKeyDown() {
    if (S().keyDown.any()) return true;
    for (auto& p : S().pads)
        if (p.down) return true;
    return false;
}

bool Input::GetBackDown() {
    if (GetKeyDown(KeyCode::ESCAPE) || GetKeyDown(KeyCode::APP_BACK)) return true;
    for (auto& p : S().pads)
        if (p.down & BACK_BUTTON_BIT) return true;
    return false;
}

bool Input::GetMouseButton(MouseButton b) {
    return S().mouseHeld & (1u << static_cast<int>(b));
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return S().mouseDown & (1u << static_cast<int>(b));
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return S().mouseUp & (1u << static_cast<int>(b));
}
Vec2 Input::mousePosition() {
    return S().mouse;
}

std::span<const Pointer> Input::Pointers() {
    return S().pointers;
}

const Pointer* Input::FindPointer(PointerId id) {
    auto& ps = S().pointers;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

int Input::touchCount() {
    return static_cast<int>(
        std::count_if(S().pointers.begin(), S().pointers.end(), [](const Pointer& p) { return p.held(); }));
}

bool Input::GetGamepadButton(GamepadButton b) {
    return AnyPadButton(b);
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    uint32_t bit = 1u << static_cast<int>(b);
    for (auto& p : S().pads)
        if (p.down & bit) return true;
    return false;
}
int Input::gamepadCount() {
    return static_cast<int>(S().pads.size());
}

float Input::GetAxis(std::string_view axis) {
    float v = 0;
    bool horizontal = axis == "Horizontal";
    bool vertical = axis == "Vertical";
    if (horizontal || vertical) {
        if (horizontal) {
            v += static_cast<float>(Direction(
                GetKey(KeyCode::A) || GetKey(KeyCode::LEFT_ARROW) || AnyPadButton(GamepadButton::DPAD_LEFT),
                GetKey(KeyCode::D) || GetKey(KeyCode::RIGHT_ARROW) ||
                    AnyPadButton(GamepadButton::DPAD_RIGHT)));
        } else {
            v += static_cast<float>(Direction(
                GetKey(KeyCode::S) || GetKey(KeyCode::DOWN_ARROW) || AnyPadButton(GamepadButton::DPAD_DOWN),
                GetKey(KeyCode::W) || GetKey(KeyCode::UP_ARROW) || AnyPadButton(GamepadButton::DPAD_UP)));
        }
        for (auto& p : S().pads) {
            Vec2 s = WithDeadZone(p.stick);
            v += horizontal ? s.x : s.y;
        }
    }
    for (auto& va : S().virtuals)
        if (va.axis == axis) v += va.value;
    return std::clamp(v, -1.f, 1.f);
}

void Input::SetVirtualAxis(std::string_view axis, std::string_view source, float value) {
    if (!std::isfinite(value)) value = 0;
    for (auto& va : S().virtuals) {
        if (va.axis == axis && va.source == source) {
            va.value = value;
            return;
        }
    }
    S().virtuals.push_back({std::string(axis), std::string(source), value});
}

void Input::ClearVirtualAxis(std::string_view axis, std::string_view source) {
    std::erase_if(S().virtuals,
                  [&](const VirtualAxis& va) { return va.axis == axis && va.source == source; });
}

void Input::InjectKeyDown(KeyCode key) {
    input_detail::Push({InputEvent::KEY, true, static_cast<int>(key)});
}
void Input::InjectKeyUp(KeyCode key) {
    input_detail::Push({InputEvent::KEY, false, static_cast<int>(key)});
}
void Input::InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    input_detail::PushLater({InputEvent::KEY, false, static_cast<int>(key)});
}
void Input::InjectPointerDown(PointerId id, Vec2 position) {
    input_detail::Push({InputEvent::POINTER_DOWN, true, 0, id, position});
}
void Input::InjectPointerMove(PointerId id, Vec2 position) {
    input_detail::Push({InputEvent::POINTER_MOVE, true, 0, id, position});
}
void Input::InjectPointerUp(PointerId id, Vec2 position) {
    input_detail::Push({InputEvent::POINTER_UP, false, 0, id, position});
}
void Input::InjectTap(Vec2 position, PointerId id) {
    InjectPointerDown(id, position);
    input_detail::PushLater({InputEvent::POINTER_UP, false, 0, id, position});
}
void Input::InjectGamepadButton(int pad, GamepadButton button, bool down) {
    input_detail::Push({InputEvent::PAD_BUTTON, down, static_cast<int>(button), pad});
}
void Input::InjectGamepadStick(int pad, Vec2 stick) {
    input_detail::Push({InputEvent::PAD_AXIS, false, 0, pad, {0, 0}, stick.x});
    input_detail::Push({InputEvent::PAD_AXIS, false, 1, pad, {0, 0}, stick.y});
}

}  // namespace engine
