// The store on a disk that fails: full, read-only, held by another process,
// or holding a file this store did not write. A healthy file is never moved or
// changed, the player gets what could be read, and once the fault is gone the
// next start (and a Save retried in the same run) has all of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PrefsMedia.h"
#include "PrefsTestDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"

using namespace engine;
using prefstest::Medium;
using prefstest::ReadFile;

namespace {

const std::string RECORD = R"({"level":17,"money":4210})";

std::filesystem::path DbOf(const std::filesystem::path& dir) {
    return dir / SqlitePrefsBackend::FILE_NAME;
}

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with("-journal"))
            out.push_back(e.path());
    }
    return out;
}

void SaveProgress(const std::filesystem::path& dir) {
    auto prefs = Prefs::Open(dir);
    ASSERT_TRUE(prefs->Persistent());
    prefs->SetString("_data", RECORD);
    prefs->SetInt("SaveSkinBought3", 1);
    ASSERT_TRUE(prefs->Save());
}

// Another process holding the file: a writer inside its transaction, or one
// that keeps the file to itself (exclusive locking mode), until Release.
class Holder {
public:
    bool Hold(const std::filesystem::path& db, bool exclusive) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return false;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* raw = nullptr;
            sqlite3_open(db.c_str(), &raw);
            const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                          "INSERT INTO prefs VALUES('other', 0, 1)"
                                        : "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 0, 1)";
            char ok = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char byte;
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);  // the transaction is never committed
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 0;
        bool held = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
        return held;
    }
    void Release() {
        if (child_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }
    ~Holder() {
        if (child_ > 0) kill(child_, SIGKILL);
        Release();
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
};

struct FaultCase {
    const char* name;
    const char* message;   // what the player is told, Health().cannotSave
    bool progressRead;     // the values on disk can be read during the fault
    bool savedOnceMended;  // a change made during the fault reaches the disk once it is gone
};

}  // namespace

// One fault per row: set up on a good store, then checked the same way.
TEST(PrefsFaults, ACannotWriteNowFaultKeepsTheFileAndThePlayersProgress) {
    const FaultCase cases[] = {
        {"full disk", "the disk is full", true, true},
        {"read-only medium", "the save folder is read-only", true, true},
        {"writer inside its transaction", "the save file is in use", true, true},
        {"held exclusively", "the save file is in use", false, false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Medium medium;
        Holder holder;
        std::string why;
        std::function<bool()> mend;
        const std::string name = c.name;
        if (name == "full disk") {
            if (!medium.MountTmpfs("200k", why)) {
                std::printf("[  SKIPPED ] %s: %s\n", c.name, why.c_str());
                continue;
            }
            SaveProgress(medium.path());
            medium.Fill();
            mend = [&] {
                medium.FreeSpace();
                return true;
            };
        } else if (name == "read-only medium") {
            if (!medium.BindSource(why)) {
                std::printf("[  SKIPPED ] %s: %s\n", c.name, why.c_str());
                continue;
            }
            SaveProgress(medium.path());
            ASSERT_TRUE(medium.SetReadOnly(true, why)) << why;
            mend = [&] { return medium.SetReadOnly(false, why); };
        } else {
            SaveProgress(medium.path());
            ASSERT_TRUE(holder.Hold(DbOf(medium.path()), name == "held exclusively"));
            mend = [&] {
                holder.Release();
                return true;
            };
        }
        const std::string bytes = ReadFile(DbOf(medium.path()));

        LogCapture log;
        auto started = std::chrono::steady_clock::now();
        auto prefs = Prefs::Open(medium.path());
        // A held file costs a few milliseconds of waiting, not seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
        EXPECT_EQ(prefs->GetString("_data"), c.progressRead ? RECORD : "");
        EXPECT_EQ(prefs->GetInt("SaveSkinBought3"), c.progressRead ? 1 : 0);
        EXPECT_FALSE(prefs->HasKey("other")) << "an uncommitted change of the other process was read";

        prefs->SetInt("SaveSkinBought4", 1);
        started = std::chrono::steady_clock::now();
        EXPECT_FALSE(prefs->Save());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
        EXPECT_EQ(prefs->Health().cannotSave, c.message);
        EXPECT_TRUE(prefs->Health().keptAside.empty());
        EXPECT_EQ(prefs->PendingCount(), 1u);
        EXPECT_TRUE(MovedAside(medium.path()).empty());
        EXPECT_TRUE(ReadFile(DbOf(medium.path())) == bytes) << "the file was changed";
        EXPECT_EQ(log.Count(LogLevel::ERROR, "moved it to"), 0);

        ASSERT_TRUE(mend()) << why;
        prefs->RetrySave(100);
        EXPECT_EQ(prefs->PendingCount(), c.savedOnceMended ? 0u : 1u);
        EXPECT_EQ(prefs->Health().cannotSave, c.savedOnceMended ? "" : c.message);
        prefs.reset();

        LogCapture next;
        auto again = Prefs::Open(medium.path());
        EXPECT_EQ(next.Count(LogLevel::ERROR), 0);
        EXPECT_TRUE(again->Health().cannotSave.empty());
        EXPECT_EQ(again->GetString("_data"), RECORD);
        EXPECT_EQ(again->GetInt("SaveSkinBought3"), 1);
        EXPECT_EQ(again->GetInt("SaveSkinBought4"), c.savedOnceMended ? 1 : 0);
        EXPECT_FALSE(again->HasKey("other"));
        EXPECT_TRUE(MovedAside(medium.path()).empty());
    }
}

// Every further start on a full disk leaves the file where it is, and a first
// run there starts, keeps its changes, and saves them once there is room.
TEST(PrefsFaults, FullDiskWithoutAStoreMakesItOnceThereIsRoom) {
    Medium medium;
    std::string why;
    if (!medium.MountTmpfs("200k", why)) GTEST_SKIP() << why;
    medium.Fill();
    auto prefs = Prefs::Open(medium.path());
    EXPECT_EQ(prefs->Health().cannotSave, "the disk is full");
    prefs->SetString("_data", RECORD);
    EXPECT_FALSE(prefs->Save());
    medium.FreeSpace();
    EXPECT_TRUE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(Prefs::Open(medium.path())->GetString("_data"), RECORD);
}

// Rows that can be read from a table this store cannot keep up to date (no
// key, a view) go into a fresh store; the old file is kept aside as it was.
TEST(PrefsFaults, ReadableRowsOfAWrongSchemaAreCarriedIntoAFreshStore) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"table without its key",
         "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
         "INSERT INTO prefs VALUES('_data', 2, '{\"level\":17,\"money\":4210}'), ('SaveSkinBought3', 0, 1)"},
        {"view",
         "CREATE TABLE stored(k, t, v); CREATE VIEW prefs(key, kind, value) AS SELECT k, t, v FROM stored;"
         "INSERT INTO stored VALUES('_data', 2, '{\"level\":17,\"money\":4210}'), ('SaveSkinBought3', 0, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefstest::TestDir dir;
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(DbOf(dir.path()).c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        const std::string bytes = ReadFile(DbOf(dir.path()));

        LogCapture log;
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(log.Count(LogLevel::ERROR, "carried its 2 values"), 1);
        EXPECT_EQ(prefs->GetString("_data"), RECORD);
        EXPECT_EQ(prefs->GetInt("SaveSkinBought3"), 1);
        auto aside = MovedAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == bytes) << "the kept file was changed";
        EXPECT_EQ(prefs->Health().keptAside, aside[0]);
        EXPECT_TRUE(prefs->Health().recovered);
        prefs->SetInt("level2", 1);
        ASSERT_TRUE(prefs->Save());
        prefs.reset();

        auto again = Prefs::Open(dir.path());
        EXPECT_EQ(again->GetString("_data"), RECORD);
        EXPECT_EQ(again->GetInt("level2"), 1);
        EXPECT_TRUE(again->Health().keptAside.empty());
        EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
    }
}
