#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "PrefsTestDir.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"

using namespace engine;
using prefstest::TestDir;

namespace {

std::filesystem::path DbFile(const TestDir& dir) {
    return dir.path() / SqlitePrefsBackend::FILE_NAME;
}

std::vector<std::filesystem::path> MovedAside(const TestDir& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(e.path());
    }
    return out;
}

}  // namespace

TEST(Prefs, ValuesOfEachKindOutliveTheStore) {
    TestDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        ASSERT_TRUE(prefs->Persistent());
        prefs->SetInt("level", 26);
        prefs->SetInt("min", INT32_MIN);
        prefs->SetFloat("volume", 0.1f);
        prefs->SetString("_data", std::string("{\"a\":1}\0tail", 12));
        prefs->SetString("gone", "x");
        ASSERT_TRUE(prefs->Save());
        prefs->DeleteKey("gone");
        prefs->SetInt("kind", 1);
        prefs->SetString("kind", "now text");  // the later kind replaces the earlier
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->GetInt("level"), 26);
    EXPECT_EQ(prefs->GetInt("min"), INT32_MIN);
    EXPECT_EQ(prefs->GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs->GetString("_data"), std::string("{\"a\":1}\0tail", 12));
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(prefs->GetString("kind"), "now text");
    EXPECT_EQ(prefs->GetInt("kind", -7), -7);
    EXPECT_EQ(prefs->GetInt("absent", 5), 5);
    EXPECT_EQ(prefs->GetString("absent", "d"), "d");
}

TEST(Prefs, WritesReachTheFileOnlyAtSave) {
    TestDir dir;
    auto writer = Prefs::Open(dir.path());
    writer->SetInt("money", 150);
    EXPECT_EQ(writer->GetInt("money"), 150);
    EXPECT_FALSE(Prefs::Open(dir.path())->HasKey("money"));
    EXPECT_EQ(writer->PendingCount(), 1u);
    ASSERT_TRUE(writer->Save());
    EXPECT_EQ(writer->PendingCount(), 0u);
    EXPECT_EQ(Prefs::Open(dir.path())->GetInt("money"), 150);
}

TEST(Prefs, DestroyingTheStoreSavesWhatIsPending) {
    TestDir dir;
    Prefs::Open(dir.path())->SetInt("SaveSkinBought0", 1);
    EXPECT_EQ(Prefs::Open(dir.path())->GetInt("SaveSkinBought0"), 1);
}

TEST(Prefs, FolderIsMadeForTheOwnerOnly) {
    TestDir dir;
    std::filesystem::path nested = dir.path() / "share" / "tiptoe";
    auto prefs = Prefs::Open(nested);
    EXPECT_TRUE(prefs->Persistent());
    for (auto p : {dir.path() / "share", nested}) {
        struct stat st {};
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
}

TEST(Prefs, DefaultFolderFollowsXdgThenHome) {
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
    setenv("HOME", "/home/p", 1);
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(Prefs::DefaultDir(), "/data/x/tiptoe");
    setenv("XDG_DATA_HOME", "relative/x", 1);  // invalid by the XDG rules
    EXPECT_EQ(Prefs::DefaultDir(), "/home/p/.local/share/tiptoe");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultDir(), "/home/p/.local/share/tiptoe");
    unsetenv("HOME");
    EXPECT_TRUE(Prefs::DefaultDir().empty());
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// A file the store cannot read is kept beside a fresh store, and the game goes on.
TEST(Prefs, UnreadableFileIsMovedAsideForAFreshStore) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& db);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& db) { prefstest::WriteFile(db, "level=3\n"); }},
        {"pages overwritten",
         [](const std::filesystem::path& db) {
             std::string bytes = prefstest::ReadFile(db);
             ASSERT_GT(bytes.size(), 8192u);
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             prefstest::WriteFile(db, bytes);
         }},
        {"header overwritten",
         [](const std::filesystem::path& db) {
             std::string bytes = prefstest::ReadFile(db);
             for (size_t i = 0; i < 100; ++i) bytes[i] = 0;
             prefstest::WriteFile(db, bytes);
         }},
        {"foreign table",
         [](const std::filesystem::path& db) {
             std::filesystem::remove(db);
             sqlite3* raw = nullptr;
             sqlite3_open(db.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(raw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        {
            auto prefs = Prefs::Open(dir.path());
            for (int i = 0; i < 200; ++i) prefs->SetString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(prefs->Save());
        }
        c.damage(DbFile(dir));
        std::string damaged = prefstest::ReadFile(DbFile(dir));

        LogCapture log;
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(log.Count(LogLevel::ERROR, "moved it to"), 1);
        EXPECT_TRUE(prefs->Persistent());
        EXPECT_FALSE(prefs->HasKey("key0"));
        auto aside = MovedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(prefstest::ReadFile(aside[0]) == damaged) << "the moved file was changed";

        prefs->SetInt("level", 2);
        ASSERT_TRUE(prefs->Save());
        prefs.reset();
        EXPECT_EQ(Prefs::Open(dir.path())->GetInt("level"), 2);
        EXPECT_EQ(MovedAside(dir).size(), 1u);
    }
}

TEST(Prefs, FailedSaveKeepsValuesAndRetries) {
    TestDir dir;
    auto prefs = Prefs::Open(dir.path());
    prefs->SetString("_data", "first");
    ASSERT_TRUE(prefs->Save());
    auto& backend = dynamic_cast<SqlitePrefsBackend&>(prefs->backend());
    int pages = backend.LimitPagesForTesting(1);  // as small as SQLite allows: the file as it is
    ASSERT_GT(pages, 0);

    LogCapture log;
    prefs->SetString("_data", std::string(100000, 'x'));
    prefs->SetInt("SaveSkinBought1", 1);
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(log.Count(LogLevel::ERROR, "saved again next time"), 1);
    EXPECT_EQ(prefs->GetString("_data").size(), 100000u);
    EXPECT_EQ(prefs->PendingCount(), 2u);
    {
        // Nothing of the failed Save reached the file.
        auto other = Prefs::Open(dir.path());
        EXPECT_EQ(other->GetString("_data"), "first");
        EXPECT_FALSE(other->HasKey("SaveSkinBought1"));
    }

    backend.LimitPagesForTesting(1 << 20);
    EXPECT_TRUE(prefs->Save());
    EXPECT_EQ(prefs->PendingCount(), 0u);
    auto other = Prefs::Open(dir.path());
    EXPECT_EQ(other->GetString("_data").size(), 100000u);
    EXPECT_EQ(other->GetInt("SaveSkinBought1"), 1);
}

TEST(Prefs, MissingFolderFallsBackToMemory) {
    TestDir dir;
    prefstest::WriteFile(dir.path() / "file", "x");
    LogCapture log;
    auto prefs = Prefs::Open(dir.path() / "file" / "tiptoe");
    EXPECT_FALSE(prefs->Persistent());
    EXPECT_EQ(log.Count(LogLevel::ERROR, "for this run only"), 1);
    EXPECT_EQ(prefs->Health().cannotSave, "the save folder cannot be made");
    prefs->SetInt("a", 1);
    EXPECT_FALSE(prefs->Save());  // kept in memory, and not passed off as saved
    EXPECT_EQ(prefs->GetInt("a"), 1);
}

TEST(Prefs, EverySetAndSaveIsTraced) {
    std::vector<std::string> events;
    Trace::Sink sink = [&events](std::string_view kind, const nlohmann::ordered_json& fields) {
        events.push_back(std::string(kind) + (fields.empty() ? "" : " " + fields.dump()));
    };
    Trace::SetSink(&sink);
    auto prefs = Prefs::InMemory();
    prefs->SetInt("level", 2);
    prefs->SetFloat("f", 0.5f);
    prefs->SetString("_data", "{}");
    prefs->Save();
    Trace::SetSink(nullptr);
    // On disk, the event follows the commit and says how it went.
    TestDir dir;
    auto onDisk = Prefs::Open(dir.path());
    onDisk->SetInt("level", 3);
    auto& backend = dynamic_cast<SqlitePrefsBackend&>(onDisk->backend());
    backend.LimitPagesForTesting(1);
    onDisk->SetString("_data", std::string(100000, 'x'));
    Trace::SetSink(&sink);
    bool saved = onDisk->Save();
    Trace::SetSink(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(events.back(), R"(prefs-save {"ok":false})");
    events.pop_back();
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(prefs-set {"key":"level","kind":"int","value":2})",
                          R"(prefs-set {"key":"f","kind":"float","value":0.5})",
                          R"(prefs-set {"key":"_data","kind":"string","value":"{}"})",
                          R"(prefs-save {"ok":true})",
                      }));
}

TEST(Prefs, CurrentIsMemoryUntilAStoreIsInstalled) {
    Prefs& fallback = Prefs::Current();
    EXPECT_FALSE(fallback.Persistent());
    {
        PrefsScope scope;
        EXPECT_NE(&Prefs::Current(), &fallback);
        Prefs::Current().SetInt("scoped", 1);
        {
            PrefsScope inner;
            EXPECT_FALSE(Prefs::Current().HasKey("scoped"));
        }
        EXPECT_TRUE(Prefs::Current().HasKey("scoped"));
    }
    EXPECT_EQ(&Prefs::Current(), &fallback);
    EXPECT_FALSE(fallback.HasKey("scoped"));
}
