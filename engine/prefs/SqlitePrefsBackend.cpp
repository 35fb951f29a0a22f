#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;

constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* ERASE_SQL = "DELETE FROM prefs WHERE key = ?1";

// Makes every missing folder on the way with mode 0700: the store holds the
// player's data and nobody else on the machine needs to read it.
bool MakeDirs(const std::filesystem::path& dir, std::string& error, int& sysErrno) {
    std::filesystem::path partial;
    std::error_code ec;
    for (const auto& part : dir) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        const int failed = errno;
        // Some file systems answer EINVAL for their root (the browser's).
        if (std::filesystem::is_directory(partial, ec)) continue;
        sysErrno = failed;
        error = partial.string() + ": " + std::strerror(failed);
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + " is not a folder";
        return false;
    }
    return true;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

// Renames the database and its companion files to a free name beside them and
// returns that name (empty if the database itself could not be moved).
std::filesystem::path MoveAside(const std::filesystem::path& db, std::string& error) {
    std::string base = db.string() + ".unreadable-" + TimeStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(db, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = db.string() + suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + suffix, ec);
    }
    return aside;
}

std::string ColumnText(sqlite3_stmt* st) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A file name as an SQLite URI, every byte that could start a query, a
// fragment or an escape percent-encoded: a folder named "x?vfs=..." stays a
// folder name.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

bool WalHasContent(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file.string() + "-wal", ec);
    return !ec && size > 0;
}

// Why a file in `dir` cannot be opened or written: SQLite's code where it says
// (full, read-only, busy), else what the folder itself shows, since the errno
// SQLite kept may be that of a later, harmless call (a missing -shm, say).
std::string ReasonFor(int code, int sysErrno, const std::filesystem::path& dir) {
    const int primary = code & 0xff;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
        if (access(dir.c_str(), W_OK) != 0)
            if (std::string r = PrefsCannotSaveReason(errno); !r.empty()) return r;
        struct statvfs fs {};
        if (statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0) return PrefsCannotSaveReason(ENOSPC);
    }
    return PrefsCannotSaveReason(code, sysErrno);
}

PrefsHealth CannotSave(std::string reason) {
    PrefsHealth h;
    h.cannotSave = std::move(reason);
    return h;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Attempt(const std::filesystem::path& file,
                                                                Access access, Outcome& out) {
    std::string name = file.string();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access != Access::READ_WRITE) {
        name = FileUri(file, access == Access::READ_ONLY ? "mode=ro" : "immutable=1");
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(db, file));  // closes db on failure
    if (code != SQLITE_OK) {
        out.code = db ? sqlite3_extended_errcode(db) : code;
        out.sysErrno = db ? sqlite3_system_errno(db) : 0;
        out.fault =
            PrefsFaultOf(out.code) == PrefsFault::IN_USE ? PrefsFault::IN_USE : PrefsFault::UNAVAILABLE;
        out.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return nullptr;
    }
    if (!backend->Init(access, out)) return nullptr;
    backend->readOnly_ = access != Access::READ_WRITE;
    return backend;
}

std::unique_ptr<PrefsBackend> SqlitePrefsBackend::Open(const std::filesystem::path& dir) {
    std::string error;
    int madeErrno = 0;
    if (!MakeDirs(dir, error, madeErrno)) {
        std::string reason = PrefsCannotSaveReason(madeErrno);
        Log::Error("prefs: cannot make the data folder (" + error +
                   "); preferences are kept for this run only");
        return std::make_unique<MemoryPrefsBackend>(
            CannotSave(reason.empty() ? "the save folder cannot be made" : reason));
    }
    const std::filesystem::path file = dir / FILE_NAME;
    Outcome out;
    if (auto backend = Attempt(file, Access::READ_WRITE, out)) return backend;

    if (out.fault == PrefsFault::IN_USE) {
        Log::Error("prefs: " + file.string() + " is in use (" + out.error +
                   "); preferences are kept for this run only");
        return std::make_unique<MemoryPrefsBackend>(CannotSave("the save file is in use"));
    }
    std::error_code ec;
    if (out.fault == PrefsFault::UNAVAILABLE) {
        const std::string reason = ReasonFor(out.code, out.sysErrno, dir);
        if (!std::filesystem::exists(file, ec)) {
            // Nothing to read: a store with no values that makes its file once it can.
            Log::Error("prefs: cannot make " + file.string() + " (" + out.error + ", " + reason +
                       "); changes are kept and saved once the file can be made");
            std::unique_ptr<SqlitePrefsBackend> later(new SqlitePrefsBackend(nullptr, file));
            later->readOnly_ = later->mayReopen_ = true;
            later->health_.cannotSave = reason;
            return later;
        }
        // A WAL file needs its shared-memory file, which a full disk or a
        // read-only medium may not give: read it without one.
        for (Access access : {Access::READ_ONLY, Access::IMMUTABLE}) {
            Outcome readOut;
            auto reader = Attempt(file, access, readOut);
            if (reader) {
                Log::Error("prefs: " + file.string() + " cannot be written now (" + out.error + ", " +
                           reason + "); its values are read" +
                           (access == Access::IMMUTABLE ? " as an unchanging file" : " only") +
                           ", and changes are kept and saved once it can be written");
                if (access == Access::IMMUTABLE && WalHasContent(file))
                    Log::Warning("prefs: " + file.string() +
                                 "-wal holds saves this read cannot see; they stay on disk for the next run");
                reader->mayReopen_ = true;
                reader->readAtOpen_ = reader->loaded_;
                reader->health_.cannotSave = reason;
                return reader;
            }
            if (readOut.fault == PrefsFault::DAMAGED) {
                out = std::move(readOut);  // the file itself is bad after all
                break;
            }
        }
        if (out.fault != PrefsFault::DAMAGED) {
            Log::Error("prefs: " + file.string() + " cannot be read now (" + out.error + ", " + reason +
                       "); it is left as it is and preferences are kept for this run only");
            return std::make_unique<MemoryPrefsBackend>(CannotSave(reason));
        }
    }

    // Not a store, or corrupt: keep it aside exactly as it was found.
    std::string moveError;
    std::filesystem::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        Log::Error("prefs: " + file.string() + " is unreadable (" + out.error +
                   ") and cannot be moved aside (" + moveError + "); preferences are kept for this run only");
        return std::make_unique<MemoryPrefsBackend>(CannotSave("the save file is damaged"));
    }
    const bool recovering = out.rowsRead && !out.rows.empty();
    Log::Error(
        "prefs: " + file.string() + " is unreadable (" + out.error + "); moved it to " + aside.string() +
        (recovering ? " and carried its " + std::to_string(out.rows.size()) + " values into a fresh store"
                    : " and started a fresh store"));
    Outcome freshOut;
    std::unique_ptr<SqlitePrefsBackend> fresh = Attempt(file, Access::READ_WRITE, freshOut);
    if (!fresh) {
        std::string reason = ReasonFor(freshOut.code, freshOut.sysErrno, dir);
        Log::Error("prefs: cannot make " + file.string() + " (" + freshOut.error + ", " + reason +
                   "); changes are kept and saved once the file can be made");
        fresh.reset(new SqlitePrefsBackend(nullptr, file));
        fresh->readOnly_ = fresh->mayReopen_ = true;
        fresh->health_.cannotSave = reason;
    }
    fresh->health_.keptAside = aside;
    if (recovering) {
        fresh->health_.recovered = true;
        std::vector<PrefChange> rows;
        rows.reserve(out.rows.size());
        for (const auto& [key, value] : out.rows) rows.push_back({key, value});
        std::string commitError;
        if (!fresh->Commit(rows, commitError)) {
            fresh->loadedUnsaved_ = true;
            Log::Error("prefs: the values carried over are kept and saved again next time (" + commitError +
                       ")");
        }
        fresh->loaded_ = std::move(out.rows);
    }
    return fresh;
}

bool SqlitePrefsBackend::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
}

bool SqlitePrefsBackend::Fail(Outcome& out, const std::string& what, PrefsFault fault) {
    out.code = sqlite3_extended_errcode(db_);
    out.sysErrno = sqlite3_system_errno(db_);
    out.fault = fault == PrefsFault::NONE ? PrefsFaultOf(out.code) : fault;
    if (out.fault == PrefsFault::NONE) out.fault = PrefsFault::UNAVAILABLE;
    out.error = what + ": " + sqlite3_errmsg(db_);
    return false;
}

bool SqlitePrefsBackend::Init(Access access, Outcome& out) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, OPEN_LOCK_WAIT_MS);
    // Until the file is known to be a healthy store, closing it must not write
    // to it either (a checkpoint would fold the -wal into the main file).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first statement reads the header: a file that is not a database fails here.
    sqlite3_stmt* st = nullptr;
    int rc;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        return Fail(out, "check");
    rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(st) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return Fail(out, "check");
    if (verdict != "ok") {
        out.code = SQLITE_CORRUPT;
        out.fault = PrefsFault::DAMAGED;
        out.error = "integrity check: " + verdict;
        return false;
    }

    // What is in it: a prefs table (or something of that name), or nothing at all.
    if (sqlite3_prepare_v2(db_,
                           "SELECT (SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE), "
                           "(SELECT count(*) FROM sqlite_schema)",
                           -1, &st, nullptr) != SQLITE_OK)
        return Fail(out, "schema");
    rc = sqlite3_step(st);
    const bool hasPrefs = rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL;
    const int objects = rc == SQLITE_ROW ? sqlite3_column_int(st, 1) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return Fail(out, "schema");
    if (!hasPrefs && objects > 0) {
        out.code = SQLITE_ERROR;
        out.fault = PrefsFault::DAMAGED;
        out.error = "no prefs table among its " + std::to_string(objects) + " tables and indexes";
        return false;
    }

    if (hasPrefs) {
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
            return Fail(out, "read");
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* keyText = sqlite3_column_text(st, 0);
            if (!keyText) continue;
            std::string key(reinterpret_cast<const char*>(keyText),
                            static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            int kind = sqlite3_column_int(st, 1);
            if (kind == KIND_INT) {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v >= INT_MIN && v <= INT_MAX) {
                    loaded_.insert_or_assign(std::move(key), static_cast<int>(v));
                    continue;
                }
            } else if (kind == KIND_FLOAT) {
                loaded_.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(st, 2)));
                continue;
            } else if (kind == KIND_STRING) {
                const unsigned char* text = sqlite3_column_text(st, 2);
                int bytes = sqlite3_column_bytes(st, 2);
                loaded_.insert_or_assign(
                    std::move(key),
                    text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                         : std::string());
                continue;
            }
            Log::Warning("prefs: key \"" + key + "\" holds a value of unknown kind; it is ignored");
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return Fail(out, "read");
        // Preparing writes touches nothing, and fails on a view or a table
        // without its key: rows that can be read but not kept up to date.
        const unsigned flags = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db_, UPSERT_SQL, -1, flags, &upsert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_, ERASE_SQL, -1, flags, &erase_, nullptr) != SQLITE_OK) {
            Fail(out, "schema");
            if (out.fault == PrefsFault::DAMAGED) {
                out.rowsRead = true;
                out.rows = std::move(loaded_);
            }
            return false;
        }
    }
    if (access != Access::READ_WRITE) return true;

    // Healthy (or empty): from here on it may be written.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        out.code = SQLITE_READONLY;
        out.sysErrno = EACCES;
        out.fault = PrefsFault::UNAVAILABLE;
        out.error = "the file is write-protected";
        return false;
    }
    std::string error;
    if (!hasPrefs &&
        !Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", error))
        return Fail(out, "create table");
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = ColumnText(st);
    sqlite3_finalize(st);
    if (mode != "wal")
        Log::Warning("prefs: " + path_.string() + " cannot use WAL (" + sqlite3_errmsg(db_) + "), mode " +
                     mode);
    if (!Exec("PRAGMA synchronous=FULL", error)) return Fail(out, "synchronous");
    if (!upsert_) {
        const unsigned flags = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db_, UPSERT_SQL, -1, flags, &upsert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_, ERASE_SQL, -1, flags, &erase_, nullptr) != SQLITE_OK)
            return Fail(out, "prepare");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, lockWaitMs_);
    return true;
}

PrefMap SqlitePrefsBackend::Load() {
    return std::exchange(loaded_, {});
}

void SqlitePrefsBackend::SetLockWait(int milliseconds) {
    lockWaitMs_ = milliseconds;
    if (db_ && !readOnly_) sqlite3_busy_timeout(db_, milliseconds);
}

void SqlitePrefsBackend::Adopt(SqlitePrefsBackend& other) {
    std::swap(db_, other.db_);
    std::swap(upsert_, other.upsert_);
    std::swap(erase_, other.erase_);
    sqlite3_busy_timeout(db_, lockWaitMs_);
}

bool SqlitePrefsBackend::Reopen(std::string& error) {
    Outcome out;
    std::unique_ptr<SqlitePrefsBackend> writer = Attempt(path_, Access::READ_WRITE, out);
    if (!writer) {
        error = out.error;
        health_.cannotSave = ReasonFor(out.code, out.sysErrno, path_.parent_path());
        if (out.fault == PrefsFault::DAMAGED) mayReopen_ = false;  // left alone; the next run deals with it
        return false;
    }
    if (writer->loaded_ != readAtOpen_) {
        mayReopen_ = false;
        error = "the file has changed since it was read; it is left as it is";
        health_.cannotSave = "the save file was changed elsewhere";
        Log::Error("prefs: " + path_.string() +
                   " has changed since it was read; this run saves nothing to it");
        return false;
    }
    Adopt(*writer);
    readOnly_ = false;
    readAtOpen_.clear();
    Log::Info("prefs: " + path_.string() + " can be written again");
    return true;
}

bool SqlitePrefsBackend::Commit(const std::vector<PrefChange>& changes, std::string& error) {
    if (readOnly_) {
        if (!mayReopen_) {
            error = health_.cannotSave;
            return false;
        }
        if (!Reopen(error)) return false;
    }
    int failedCode = SQLITE_OK;
    if (!Exec("BEGIN IMMEDIATE", error)) {
        failedCode = sqlite3_extended_errcode(db_);
        health_.cannotSave = ReasonFor(failedCode, sqlite3_system_errno(db_), path_.parent_path());
        return false;
    }
    auto step = [this, &error](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    };
    bool ok = true;
    for (const PrefChange& change : changes) {
        const std::string& key = change.key;
        if (!change.value) {
            sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = step(erase_);
        } else {
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const PrefValue& v = *change.value;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(upsert_, 2, KIND_INT);
                sqlite3_bind_int64(upsert_, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(upsert_, 2, KIND_FLOAT);
                sqlite3_bind_double(upsert_, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_int(upsert_, 2, KIND_STRING);
                sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            ok = step(upsert_);
        }
        if (!ok) break;
    }
    if (ok && Exec("COMMIT", error)) {
        health_.cannotSave.clear();
        return true;
    }
    health_.cannotSave =
        ReasonFor(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), path_.parent_path());
    // A failed statement or COMMIT may leave the transaction open; undo all of it.
    if (!sqlite3_get_autocommit(db_)) {
        std::string ignored;
        Exec("ROLLBACK", ignored);
    }
    return false;
}

int SqlitePrefsBackend::LimitPagesForTesting(int pages) {
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_stmt* st = nullptr;
    int result = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        result = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return result;
}

}  // namespace engine
