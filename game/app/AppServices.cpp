#include "game/app/AppServices.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UI.h"

using engine::WindowEventType;

AppServices::AppServices(engine::Engine& engine, bool headless, engine::Window* window) : engine_(engine) {
    engine::Input::Reset();
    engine::Input::Install(engine);
    engine::Input::SetScreenSize(engine::Screen::windowWidth(), engine::Screen::windowHeight(),
                                 engine::Screen::drawableWidth(), engine::Screen::drawableHeight());
    engine::UI::Install(engine);
    engine::TweenEngine::Of(engine);
    engine.SetPhysics(std::make_unique<engine::PhysicsWorld>());
    engine::Haptics::AttachTo(engine);
    prefsRetryHook_ = engine.AddFrameStartHook(
        [] { engine::Prefs::Current().RetrySave(engine::Time::realtimeSinceStartup()); });
    if (window) {
        auto renderer = std::make_unique<engine::Renderer>();
        renderer->SetOverlayProvider([] { return &engine::UI::Overlay(); });
        // Interpolated bodies (the player) are drawn between their last two steps.
        renderer->SetPoseProvider([](const engine::Transform& t, engine::Mat4& world) {
            const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
            if (!physics) return false;
            world = physics->RenderMatrix(t);
            return true;
        });
        engine.SetRenderer(std::move(renderer));
    }
    if (headless) {
        engine::Audio::Install(std::make_unique<engine::RecordingAudioBackend>());
        engine::Haptics::Install(std::make_unique<engine::RecordingHaptics>());
    } else {
        devicesPending_ = true;
    }
    windowListener_ = engine::WindowEvents::Subscribe([](const engine::WindowEvent& e) {
        switch (e.type) {
            case WindowEventType::HIDDEN:
            case WindowEventType::MINIMIZED:
            case WindowEventType::ENTER_BACKGROUND:
                engine::Audio::SetPaused(true);
                break;
            case WindowEventType::SHOWN:
            case WindowEventType::RESTORED:
            case WindowEventType::ENTER_FOREGROUND:
                engine::Audio::SetPaused(false);
                break;
            case WindowEventType::FOCUS_LOST:
                // Releases that happen elsewhere never arrive: nothing stays held.
                engine::Input::Reset();
                break;
            default:
                break;
        }
    });
}

void AppServices::OpenDevices() {
    if (!devicesPending_) return;
    devicesPending_ = false;
    engine::Audio::Install(engine::Audio::OpenDevice());
    engine::Haptics::Install(engine::Haptics::OpenDevice());
}

AppServices::~AppServices() {
    engine_.RemoveFrameStartHook(prefsRetryHook_);
    engine::WindowEvents::Unsubscribe(windowListener_);
    engine::Audio::Install(nullptr);
    engine::Haptics::Install(nullptr);
    engine::Audio::SetPaused(false);
}
