#include "game/services/SocialSdk.h"

#include <optional>
#include <utility>

#include "engine/platform/WindowEvents.h"
#include "game/core/DevLog.h"

using engine::WindowEvent;
using engine::WindowEvents;
using engine::WindowEventType;

namespace {

std::unique_ptr<SocialSdk>& Slot() {
    static std::unique_ptr<SocialSdk> sdk;
    return sdk;
}

// Whether a window event hides or shows the game; none for the others (focus
// changes leave a visible window visible).
std::optional<bool> ShownAfter(WindowEventType type) {
    switch (type) {
        case WindowEventType::HIDDEN:
        case WindowEventType::MINIMIZED:
        case WindowEventType::ENTER_BACKGROUND:
            return false;
        case WindowEventType::SHOWN:
        case WindowEventType::RESTORED:
        case WindowEventType::MAXIMIZED:
        case WindowEventType::ENTER_FOREGROUND:
            return true;
        default:
            return std::nullopt;
    }
}

}  // namespace

SocialSdk& SocialSdk::Current() {
    auto& sdk = Slot();
    if (!sdk) sdk = std::make_unique<LocalSocialSdk>();
    return *sdk;
}

void SocialSdk::Install(std::unique_ptr<SocialSdk> sdk) {
    Slot() = std::move(sdk);
}

LocalSocialSdk::~LocalSocialSdk() {
    if (windowListener_) WindowEvents::Unsubscribe(windowListener_);
}

void LocalSocialSdk::Init(InitDelegate onInit, HideDelegate onHideUnity, std::string_view) {
    onHide_ = std::move(onHideUnity);
    if (!windowListener_)
        windowListener_ = WindowEvents::Subscribe([this](const WindowEvent& e) {
            if (auto shown = ShownAfter(e.type)) OnWindowShown(*shown);
        });
    initialized_ = true;
    DevLog::Log("Social SDK initialised");
    if (onInit) onInit();
}

void LocalSocialSdk::ActivateApp() {
    ++activations_;
    DevLog::Log("Social SDK: app activated");
}

void LocalSocialSdk::OnWindowShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (onHide_) onHide_(shown);
}
