#pragma once
// Where a preference store keeps its values between runs. Prefs holds the
// truth in memory; a back end only loads once and then commits batches.
#include <filesystem>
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

// What the player should be told about the store.
struct PrefsHealth {
    // Why Saves cannot reach the disk now ("the disk is full"); empty while they can.
    std::string cannotSave;
    // A damaged file found at open and moved aside untouched; empty if none.
    std::filesystem::path keptAside;
    // The values that could be read from that file were carried into the new store.
    bool recovered = false;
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
    virtual const PrefsHealth& Health() const = 0;
    // True when the values Load handed over are not on disk yet (rows carried
    // over from a damaged file into a store that could not take them).
    virtual bool LoadedUnsaved() const { return false; }
    // How long a Commit may wait for another process's lock. Short while frames
    // run, so a held file never stalls the game; longer for the shutdown flush.
    virtual void SetLockWait(int /*milliseconds*/) {}
};

// Keeps nothing beyond the run: tests, early start-up, and the fallback when no
// folder on disk can be used.
// Built with a `health` that says why a store on disk could not be used, its
// Commits fail with that reason: the values are kept, but nothing is saved.
class MemoryPrefsBackend final : public PrefsBackend {
public:
    MemoryPrefsBackend() = default;
    explicit MemoryPrefsBackend(PrefsHealth health) : health_(std::move(health)) {}
    PrefMap Load() override { return {}; }
    bool Commit(const std::vector<PrefChange>&, std::string& error) override {
        if (health_.cannotSave.empty()) return true;
        error = health_.cannotSave;
        return false;
    }
    bool Persistent() const override { return false; }
    const PrefsHealth& Health() const override { return health_; }

private:
    PrefsHealth health_;
};

}  // namespace engine
