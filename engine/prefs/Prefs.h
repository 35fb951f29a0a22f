#pragma once
// The preference store: integer, float and string values by key.
//
// Set/Delete change the values in memory at once; Save writes every change
// since the last successful Save to disk in one transaction, so a crash leaves
// either all of a Save or none of it. A Save that fails (disk full, read-only
// file) logs an error, keeps the values and retries the same changes at the
// next Save, or earlier through RetrySave. Destroying the store saves what is
// still pending.
//
// A key holds one kind at a time: setting it with another kind replaces the
// value, and reading it as a kind it does not hold yields the default.
// Main thread only.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class Prefs {
public:
    explicit Prefs(std::unique_ptr<PrefsBackend> backend);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store in `dir` (created with mode 0700 if missing), kept in the file
    // `dir`/prefs.db. A file that cannot be written now (full disk, read-only
    // medium) is read and left in place; one that is not a store or is corrupt
    // is moved aside untouched (its name plus a time stamp) and a fresh store
    // gets what could be read of it; if no file can be used, a memory-only
    // store. Health() says which. Never null.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dir);
    // Open(DefaultDir()), or memory-only when there is no default folder.
    static std::unique_ptr<Prefs> OpenDefault();
    static std::unique_ptr<Prefs> InMemory();
    // $XDG_DATA_HOME/tiptoe when that is an absolute path, else ~/.local/share/tiptoe;
    // empty when neither can be found.
    static std::filesystem::path DefaultDir();

    // The store the game reads and writes. Until one is installed this is a
    // process-wide memory-only store, so early start-up and tests need no disk.
    static Prefs& Current();
    // Makes `store` the current one (null: back to the memory-only store) and
    // hands back the one installed before, if any.
    static std::unique_ptr<Prefs> Install(std::unique_ptr<Prefs> store);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // True when everything set so far is on disk (always true in memory, unless
    // the store is memory-only because its file could not be used). Traced as
    // `prefs-save` with `ok` once the commit has returned.
    bool Save();
    // Tries a failed Save again, at most once every RETRY_SECONDS of `now`
    // (seconds on any steady clock); called every frame. Quiet: the failed
    // Save has logged already, and a success is logged once.
    void RetrySave(double now);
    static constexpr double RETRY_SECONDS = 1;
    // How long the shutdown flush may wait for another process's lock.
    static constexpr int SHUTDOWN_LOCK_WAIT_MS = 250;
    // Called after every Save that wrote to disk (any store), null for none: the
    // browser build copies the store's folder into the browser's own storage then.
    static void SetOnDisk(void (*fn)());
    // Keys changed since the last successful Save.
    size_t PendingCount() const { return pending_.size(); }
    bool Persistent() const { return backend_->Persistent(); }
    // Why Saves cannot reach the disk now, a damaged file kept aside.
    const PrefsHealth& Health() const { return backend_->Health(); }
    PrefsBackend& backend() { return *backend_; }

private:
    void Set(std::string_view key, PrefValue value);
    // Writes the pending keys; false (with `error`) when the back end refused.
    bool Commit(std::string& error);

    std::unique_ptr<PrefsBackend> backend_;
    PrefMap values_;
    std::set<std::string, std::less<>> pending_;
    std::vector<PrefChange> batch_;  // reused by Save
    bool lastSaveFailed_ = false;
    double lastRetry_ = -RETRY_SECONDS;
};

// Installs a store for the life of a scope (a test) and puts the previous one back.
class PrefsScope {
public:
    explicit PrefsScope(std::unique_ptr<Prefs> store = Prefs::InMemory())
        : previous_(Prefs::Install(std::move(store))) {}
    ~PrefsScope() { Prefs::Install(std::move(previous_)); }
    PrefsScope(const PrefsScope&) = delete;
    PrefsScope& operator=(const PrefsScope&) = delete;
    Prefs& prefs() { return Prefs::Current(); }

private:
    std::unique_ptr<Prefs> previous_;
};

}  // namespace engine
