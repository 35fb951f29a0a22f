#pragma once
// Engine-level events for the script runner's trace (sounds, vibrations,
// preference writes, log lines, time-scale changes, activation, loads, quit).
// Engine services call Trace::Emit; with no sink installed it costs one branch.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    using Sink = std::function<void(std::string_view kind, const nlohmann::ordered_json& fields)>;
    static bool Enabled() { return sink_ != nullptr; }
    static void SetSink(Sink* sink) { sink_ = sink; }
    static void Emit(std::string_view kind,
                     const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
        if (sink_) (*sink_)(kind, fields);
    }

private:
    static inline Sink* sink_ = nullptr;
};

}  // namespace engine
