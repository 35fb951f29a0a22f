#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>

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

// Makes every missing folder on the way with mode 0700: the store holds the
// player's data and nobody else on the machine needs to read it.
bool MakeDirs(const std::filesystem::path& dir, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = partial.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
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
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = db.string() + suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + suffix, ec);
    }
    return aside;
}

std::string ColumnText(sqlite3_stmt* st) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Another process holding the file is no reason to move it out of the way.
bool IsLockFailure(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close(db_);
}

std::unique_ptr<PrefsBackend> SqlitePrefsBackend::Open(const std::filesystem::path& dir) {
    std::string error;
    if (!MakeDirs(dir, error)) {
        Log::Error("prefs: cannot make the data folder (" + error +
                   "); preferences are kept for this run only");
        return std::make_unique<MemoryPrefsBackend>();
    }
    const std::filesystem::path file = dir / FILE_NAME;
    auto attempt = [&file](std::string& err, int& code) -> std::unique_ptr<SqlitePrefsBackend> {
        sqlite3* db = nullptr;
        code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<SqlitePrefsBackend> backend(
            new SqlitePrefsBackend(db, file));  // closes db on failure
        if (code != SQLITE_OK) {
            err = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            return nullptr;
        }
        if (!backend->Init(err, code)) return nullptr;
        return backend;
    };

    int code = 0;
    if (auto backend = attempt(error, code)) return backend;
    if (IsLockFailure(code)) {
        Log::Error("prefs: " + file.string() + " is in use (" + error +
                   "); preferences are kept for this run only");
        return std::make_unique<MemoryPrefsBackend>();
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string moveError;
        std::filesystem::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            Log::Error("prefs: " + file.string() + " is unreadable (" + error +
                       ") and cannot be moved aside (" + moveError +
                       "); preferences are kept for this run only");
            return std::make_unique<MemoryPrefsBackend>();
        }
        Log::Error("prefs: " + file.string() + " is unreadable (" + error + "); moved it to " +
                   aside.string() + " and started a fresh store");
    }
    if (auto backend = attempt(error, code)) return backend;
    Log::Error("prefs: cannot make " + file.string() + " (" + error +
               "); preferences are kept for this run only");
    return std::make_unique<MemoryPrefsBackend>();
}

bool SqlitePrefsBackend::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
}

bool SqlitePrefsBackend::Init(std::string& error, int& code) {
    auto fail = [&](const std::string& what) {
        code = sqlite3_extended_errcode(db_);
        error = what + ": " + sqlite3_errmsg(db_);
        return false;
    };
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Check and read before anything writes, so a file that gets moved aside is
    // kept exactly as it was found. The first statement reads the header: a file
    // that is not a database fails here.
    sqlite3_stmt* st = nullptr;
    int rc;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return fail("check");
    rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(st) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail("check");
    if (verdict != "ok") {
        code = SQLITE_CORRUPT;
        error = "integrity check: " + verdict;
        return false;
    }

    if (sqlite3_exec(
            db_,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
            nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("create table");

    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return fail("read");
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(st, 0);
        if (!keyText) continue;
        std::string key(reinterpret_cast<const char*>(keyText),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        int kind = sqlite3_column_int(st, 1);
        if (kind == KIND_INT) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                loaded_.emplace(std::move(key), static_cast<int>(v));
                continue;
            }
        } else if (kind == KIND_FLOAT) {
            loaded_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(st, 2)));
            continue;
        } else if (kind == KIND_STRING) {
            const unsigned char* text = sqlite3_column_text(st, 2);
            int bytes = sqlite3_column_bytes(st, 2);
            loaded_.emplace(std::move(key), text ? std::string(reinterpret_cast<const char*>(text),
                                                               static_cast<size_t>(bytes))
                                                 : std::string());
            continue;
        }
        Log::Warning("prefs: key \"" + key + "\" holds a value of unknown kind; it is ignored");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail("read");

    // The file has been read in full: from here on a failure (a write-protected
    // file, say) is no reason to move it aside. Saves then fail and are retried.
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = ColumnText(st);
    sqlite3_finalize(st);
    if (mode != "wal")
        Log::Warning("prefs: " + path_.string() + " cannot use WAL (" + sqlite3_errmsg(db_) + "), mode " +
                     mode);
    if (!Exec("PRAGMA synchronous=FULL", error)) return fail("synchronous");

    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    if (sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, flags, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, flags, &erase_, nullptr) != SQLITE_OK)
        return fail("prepare");
    return true;
}

PrefMap SqlitePrefsBackend::Load() {
    return std::exchange(loaded_, {});
}

bool SqlitePrefsBackend::Commit(const std::vector<PrefChange>& changes, std::string& error) {
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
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
    if (ok && Exec("COMMIT", error)) return true;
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
