#pragma once
// The event trace of a run: every engine::Trace::Emit, log line, time-scale
// change, window event and traced activation change, stamped with the frame, the scaled time
// `t` and the real time `rt` (seconds), written as one JSON object a line:
//
//   {"frame":12,"t":0.2,"rt":0.2,"ev":"sfx","clip":"Accept"}
//
// It also hands each event to a listener (the script runner's wait-until).
// One recorder at a time; it installs its hooks when made and removes them when
// destroyed. Main thread only.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace engine {

class Engine;
class GameObject;

class TraceRecorder {
public:
    using Event = nlohmann::ordered_json;
    using Listener = std::function<void(const Event& event)>;

    explicit TraceRecorder(Engine& engine);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Writes the events to `file` from now on (truncating it). False with a reason
    // in `error` when the file cannot be made.
    bool Open(const std::filesystem::path& file, std::string& error);
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    // Flushes the file; false after any write failed.
    bool Flush();
    // Ends the trace: the hooks come off and the file is closed (what the run
    // does after its last event). False when any write failed. Idempotent.
    bool Close();

    // The sink behind Trace::Emit; other hooks end here too.
    void Record(std::string_view kind, const nlohmann::ordered_json& fields);
    uint64_t eventCount() const { return count_; }

    // Whether activation changes of `go` are traced: objects marked traced and
    // the direct children of a canvas (the screens).
    static bool IsTraced(const GameObject& go);

private:
    static void OnActive(void* user, GameObject* go, bool active);

    Engine& engine_;
    Trace::Sink sink_;
    Listener listener_;
    std::function<void(float)> previousTimeScaleHook_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    bool installed_ = false;
    int logSink_ = -1;
    int windowListener_ = -1;
    int depth_ = 0;
    uint64_t count_ = 0;
    std::string line_;  // reused for every event
};

}  // namespace engine
