#pragma once
// Where a preference store keeps its values between runs. Prefs holds the
// truth in memory; a back end only loads once and then commits batches.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefChange {
    std::string key;
    std::optional<PrefValue> value;  // none: the key is deleted
};

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    // Values stored by earlier runs, read once when the store opens.
    virtual PrefMap Load() = 0;
    // Applies every change or none of them. On failure the back end is unchanged
    // and `error` says why; the caller keeps the changes and tries again later.
    virtual bool Commit(const std::vector<PrefChange>& changes, std::string& error) = 0;
    // False for the memory-only back end: nothing outlives the run.
    virtual bool Persistent() const = 0;
};

// Keeps nothing beyond the run: tests, early start-up, and the fallback when no
// folder on disk can be used.
class MemoryPrefsBackend final : public PrefsBackend {
public:
    PrefMap Load() override { return {}; }
    bool Commit(const std::vector<PrefChange>&, std::string&) override { return true; }
    bool Persistent() const override { return false; }
};

}  // namespace engine
