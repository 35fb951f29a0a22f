#include "engine/platform/web/BrowserPage.h"

#include <SDL.h>
#include <emscripten.h>

#include "engine/platform/WindowEvents.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"

extern "C" void tiptoe_page_runtime();  // web/library.js

namespace engine::BrowserPage {

namespace {
bool hidden = false;

void PushKey(SDL_Scancode code, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}
}  // namespace

void Install() {
    tiptoe_page_runtime();
    Prefs::SetOnDisk([] {
        EM_ASM({
            if (Module.tiptoeSaved) Module.tiptoeSaved();
        });
    });
}

void RunEnded(int code) {
    EM_ASM(
        {
            if (Module.tiptoeEnded) Module.tiptoeEnded($0);
        },
        code);
}

bool Hidden() {
    return hidden;
}

}  // namespace engine::BrowserPage

using namespace engine;

// Called by the page's script.
extern "C" {

// History back: the phone's back gesture or button.
EMSCRIPTEN_KEEPALIVE void tiptoe_page_back() {
    BrowserPage::PushKey(SDL_SCANCODE_AC_BACK, SDL_KEYDOWN);
    BrowserPage::PushKey(SDL_SCANCODE_AC_BACK, SDL_KEYUP);
}

// visibilitychange: a hidden tab or a locked phone is the app in the background.
EMSCRIPTEN_KEEPALIVE void tiptoe_page_visible(int visible) {
    if (BrowserPage::hidden == !visible) return;
    BrowserPage::hidden = !visible;
    WindowEvents::Publish({visible ? WindowEventType::ENTER_FOREGROUND : WindowEventType::ENTER_BACKGROUND});
}

// The safe area in the canvas' drawable pixels (CSS env(safe-area-inset-*) times
// the device pixel ratio), origin top left.
EMSCRIPTEN_KEEPALIVE void tiptoe_page_safe_area(double x, double y, double width, double height) {
    UI::SetSafeArea({static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height)});
}
}
