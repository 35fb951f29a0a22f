#pragma once
// The preference store's file: one SQLite database in WAL mode with
// synchronous FULL, one row per key, every Save one transaction.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    // The store in `dir`/prefs.db, making `dir` (mode 0700) if it is missing. A
    // file that cannot be opened or read back (not a database, corrupt, wrong
    // table) is renamed to prefs.db.unreadable-<UTC time stamp>, with its -wal and
    // -shm files, and a fresh file is made in its place. When no file can be used
    // at all (the folder cannot be made, the file is locked by another process)
    // this logs an error and yields a memory-only back end. Never null.
    static std::unique_ptr<PrefsBackend> Open(const std::filesystem::path& dir);

    ~SqlitePrefsBackend() override;

    PrefMap Load() override;
    bool Commit(const std::vector<PrefChange>& changes, std::string& error) override;
    bool Persistent() const override { return true; }

    const std::filesystem::path& path() const { return path_; }
    // Caps the file at `pages` pages, so tests can make a Save fail the way a
    // full disk does. Returns the cap SQLite accepted.
    int LimitPagesForTesting(int pages);

private:
    SqlitePrefsBackend(sqlite3* db, std::filesystem::path path);
    // Sets up the connection and reads every row; false (with `error` and the
    // SQLite result code in `code`) when the file is unusable.
    bool Init(std::string& error, int& code);
    bool Exec(const char* sql, std::string& error);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    PrefMap loaded_;
};

}  // namespace engine
