#pragma once
// The preference store's file: one SQLite database in WAL mode with
// synchronous FULL, one row per key, every Save one transaction.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/PrefsFaults.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    // Lock waits: at open and for a Commit while frames run, then for the
    // shutdown flush. A Commit that meets a lock fails and is tried again.
    static constexpr int OPEN_LOCK_WAIT_MS = 5;
    static constexpr int FRAME_LOCK_WAIT_MS = 3;

    // The store in `dir`/prefs.db, making `dir` (mode 0700) if it is missing.
    // Never null; see docs/prefs.md for every failure. In short: a file that
    // cannot be opened or written now (full disk, read-only medium, I/O error)
    // is read as it can be (read-only, else as an immutable file) and never
    // moved, and Commits reopen it for writing once they can; a file that is not
    // a store or is corrupt is renamed, untouched, to
    // prefs.db.unreadable-<UTC time stamp> (with its -wal, -shm and -journal),
    // and a fresh file takes its place with every row that could be read. A
    // file held by another process, or no usable folder, gives a memory-only
    // back end whose Health says why.
    static std::unique_ptr<PrefsBackend> Open(const std::filesystem::path& dir);

    ~SqlitePrefsBackend() override;

    PrefMap Load() override;
    bool Commit(const std::vector<PrefChange>& changes, std::string& error) override;
    bool Persistent() const override { return true; }
    const PrefsHealth& Health() const override { return health_; }
    bool LoadedUnsaved() const override { return loadedUnsaved_; }
    void SetLockWait(int milliseconds) override;

    const std::filesystem::path& path() const { return path_; }
    // Open for reading only: Commits first try to reopen the file for writing.
    bool ReadOnly() const { return readOnly_; }
    // Caps the file at `pages` pages, so tests can make a Save fail the way a
    // full disk does. Returns the cap SQLite accepted.
    int LimitPagesForTesting(int pages);

private:
    enum class Access { READ_WRITE, READ_ONLY, IMMUTABLE };
    // How an attempt to open the file ended.
    struct Outcome {
        PrefsFault fault = PrefsFault::NONE;
        std::string error;
        int code = 0;           // SQLite's extended result code
        int sysErrno = 0;       // the system's, where SQLite had one
        bool rowsRead = false;  // a DAMAGED file whose rows were all read (into `rows`)
        PrefMap rows;
    };

    SqlitePrefsBackend(sqlite3* db, std::filesystem::path path);
    static std::unique_ptr<SqlitePrefsBackend> Attempt(const std::filesystem::path& file, Access access,
                                                       Outcome& out);
    // Checks the file, reads every row and, for READ_WRITE, readies it for
    // writing, in that order: nothing is written before the file has been
    // found to be a healthy store (or an empty database).
    bool Init(Access access, Outcome& out);
    bool Fail(Outcome& out, const std::string& what, PrefsFault fault = PrefsFault::NONE);
    bool Exec(const char* sql, std::string& error);
    // Replaces a read-only connection by a writable one, unless the file has
    // changed since it was read (another writer; or newer saves in a -wal an
    // immutable read could not see): then Saves stay refused for this run.
    bool Reopen(std::string& error);
    void Adopt(SqlitePrefsBackend& other);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    PrefMap loaded_;
    PrefMap readAtOpen_;  // what a read-only open saw, to tell whether the file changed since
    bool readOnly_ = false;
    bool mayReopen_ = false;
    bool loadedUnsaved_ = false;
    int lockWaitMs_ = FRAME_LOCK_WAIT_MS;
    PrefsHealth health_;
};

}  // namespace engine
