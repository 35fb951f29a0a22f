#include "game/app/SafeAreaInsets.h"

#include <algorithm>

#include "engine/platform/WindowEvents.h"
#include "engine/ui/UI.h"

SafeAreaInsets::SafeAreaInsets(const CommandLine& o) {
    if (!o.hasSafeArea) return;
    left_ = o.safeLeft;
    top_ = o.safeTop;
    right_ = o.safeRight;
    bottom_ = o.safeBottom;
    Apply();
    listener_ = engine::WindowEvents::Subscribe([this](const engine::WindowEvent& e) {
        if (e.type == engine::WindowEventType::RESIZED) Apply();
    });
}

SafeAreaInsets::~SafeAreaInsets() {
    if (listener_ < 0) return;
    engine::WindowEvents::Unsubscribe(listener_);
    engine::UI::SetSafeArea({});
}

void SafeAreaInsets::Apply() const {
    const engine::Vec2 screen = engine::UI::screenSize();
    // Insets wider than the screen leave a sliver rather than nothing.
    const float w = std::max(screen.x - static_cast<float>(left_ + right_), 1.f);
    const float h = std::max(screen.y - static_cast<float>(top_ + bottom_), 1.f);
    engine::UI::SetSafeArea({static_cast<float>(left_), static_cast<float>(top_), w, h});
}
