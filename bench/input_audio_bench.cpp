// Per-frame costs of input and sound: a frame start with ten fingers moving and
// the axes read, and a frame that plays a one-shot on the recording back end. Both report
// heap allocations per item, which must be zero in steady state.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/time/Engine.h"

using namespace engine;

static void BM_InputFrameTenFingers(benchmark::State& state) {
    Input::Reset();
    for (int f = 0; f < 10; ++f) Input::InjectPointerDown(f, {10.f * f, 10});
    Input::SetVirtualAxis("Horizontal", "Joystick", 0.3f);
    Input::BeginFrame();
    float x = 0, sum = 0;
    long allocs = 0;
    for (auto _ : state) {
        x += 1;
        for (int f = 0; f < 10; ++f) Input::InjectPointerMove(f, {10.f * f + x, 10});
        Input::InjectKeyDown(KeyCode::W);
        long before = benchalloc::count;
        Input::BeginFrame();
        sum += Input::GetAxis("Horizontal") + Input::GetAxis("Vertical");
        for (const Pointer& p : Input::Pointers()) sum += p.delta.x;
        allocs += benchalloc::count - before;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    Input::Reset();
}
BENCHMARK(BM_InputFrameTenFingers);

static void BM_AudioFrameWithOneShot(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    Audio::Install(std::make_unique<RecordingAudioBackend>());
    auto clip = AudioClip::Make("Coin", 0.4);
    AudioSource* source = GameObject::Create("Audio")->AddComponent<AudioSource>();
    long allocs = 0;
    for (auto _ : state) {
        // One effect a frame: with 0.4 s clips, 24 overlap.
        engine.Tick(1.0 / 60.0);
        long before = benchalloc::count;
        source->PlayOneShot(clip.get());
        allocs += benchalloc::count - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/play"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    Audio::Install(nullptr);
}
BENCHMARK(BM_AudioFrameWithOneShot);

// What a call through a service's static facade costs: each one reads the current
// engine's state. Three facades, read in turn, as game code reads them in a frame.
static void BM_ServiceFacadeRead(benchmark::State& state) {
    Engine engine;
    Input::InjectKeyDown(KeyCode::W);
    Input::BeginFrame();
    int sum = 0;
    for (auto _ : state) {
        sum += Input::GetKey(KeyCode::W);
        sum += Screen::width();
        sum += Audio::paused();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ServiceFacadeRead);
