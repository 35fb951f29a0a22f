#pragma once
// Measures the frame rate all the time and, once armed, lowers the render
// resolution in proportion to how far it falls short of 30 frames per second:
// scale = ceil(fps) / 30, at most 1 and at least 0.4, applied once per run, 3 s
// after the component started (at once if armed later). Three fixed steps (75 %,
// 50 %, 100 % of the start size) work at any time. Up to four labels show the
// readings; a label left empty is skipped.
//
// The resolution is the game's drawing surface (engine::Screen): the scene is drawn
// smaller and scaled up to the window. The window and the display stay as they are.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

class ScreenOptimizer : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ScreenOptimizer";
    static constexpr float TARGET_FPS = 30;
    static constexpr float CHECK_SECONDS = 3;

    // Smoothed frame time in seconds; its start value comes from the template.
    float deltaTime = 0;
    engine::Ref<engine::Text> fpsText;
    engine::Ref<engine::Text> avgFpsText;
    engine::Ref<engine::Text> reso;
    engine::Ref<engine::Text> resoAfter;

    // Arms the automatic reduction, on the first call only.
    void CheckFPS();
    void ChangeResolutionTo75();
    void ChangeResolution50();
    void ChangeResolutionNormal();

    void Start() override;
    void Update() override;

    // Readings (diagnostics, tests).
    int startWidth() const { return scrWidth; }
    int startHeight() const { return scrHeight; }
    float currentFps() const { return fps; }
    float elapsed() const { return t; }
    bool checking() const { return checkFPS; }
    bool reduced() const { return scrn; }

private:
    void Sample(float dt);
    void ChangeScreenResolution(float _fps);
    // Sets the resolution to num/den of the start size, rounded up to whole pixels.
    void SetScaled(int num, int den);
    void WriteResoAfter(const char* suffix);

    int scrWidth = 0, scrHeight = 0;
    bool checkFPS = false;
    bool firstCheck = false;
    float t = 0;
    float fps = 0;
    bool scrn = false;
    float aFps = 0;
    int fCount = 0;
};
