/*
 * Checks how DevLog filters messages by build kind and how DevLog and PrefsExt keep booleans and
 * doubles in the preference store. Log tests read the captured lines; the others write through one
 * interface and read through another, so the stored form is checked as well as the value. The
 * debug flag is static, and the fixture's TearDown sets it back to true.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/DevLog.h"
#include "game/core/PrefsExt.h"

using namespace engine;

namespace {
class DevLogTest : public coretest::CoreTest {};
}  // namespace

TEST_F(DevLogTest, ErrorsAlwaysWriteTheRestOnlyInDebugBuilds) {
    DevLog::Log("info");
    DevLog::LogWarning(std::string("warn"));
    DevLog::LogError(42);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::INFO, "info"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "warn"), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "42"), 1);

    log.Clear();
    DevLog::isDebugBuild = false;
    DevLog::Log("info");
    DevLog::LogWarning("warn");
    // A null text must still give a line, with "null" in its place.
    DevLog::LogError(static_cast<const char*>(nullptr));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
    EXPECT_EQ(log.Lines()[0].text, "null");
}

// DevLog's and PrefsExt's booleans share one encoding: 1 is true, anything else false.
TEST_F(DevLogTest, BooleansReadTrueOnlyForAStoredOne) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*store)(Prefs&);
        bool plain, withTrueDefault;
    };
    // The default counts only when the key is absent. A key holding 2 or the text "1" reads false
    // even with a true default.
    const Case cases[] = {
        {"absent", [](Prefs&) {}, false, true},
        {"one", [](Prefs& p) { p.SetInt("k", 1); }, true, true},
        {"zero", [](Prefs& p) { p.SetInt("k", 0); }, false, false},
        {"two", [](Prefs& p) { p.SetInt("k", 2); }, false, false},
        {"text", [](Prefs& p) { p.SetString("k", "1"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().DeleteKey("k");
        c.store(prefs());
        EXPECT_EQ(DevLog::GetBool("k"), c.plain);
        EXPECT_EQ(PrefsExt::GetBool("k"), c.plain);
        EXPECT_EQ(DevLog::GetBool("k", true), c.withTrueDefault);
        EXPECT_EQ(PrefsExt::GetBool("k", true), c.withTrueDefault);
    }
    DevLog::SetBool("a", true);
    PrefsExt::SetBool("b", false);
    // The -1 default tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt("a", -1), 1);
    EXPECT_EQ(prefs().GetInt("b", -1), 0);
}

TEST_F(DevLogTest, DoublesRoundTripAsPlainText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.33333333333333331"},  // 15 digits would read back as another double
        {-2.5e-300, "-2.5e-300"},
        {123456789.125, "123456789.125"},
        {0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrefsExt::SetDouble("d", c.value);
        EXPECT_EQ(prefs().GetString("d"), c.text);
        // Exact comparison is intended: the stored text must have enough digits to give back the
        // very same double.
        EXPECT_EQ(PrefsExt::GetDouble("d"), c.value);
    }
    EXPECT_EQ(PrefsExt::GetDouble("absent", 2.75), 2.75);
    EXPECT_EQ(PrefsExt::GetDouble("absent"), 0);
    prefs().SetString("d", "");
    // Empty text counts as a stored 0, so the default 9 is not used, unlike the malformed text
    // below.
    EXPECT_EQ(PrefsExt::GetDouble("d", 9), 0);
    prefs().SetString("d", "1,5");  // not a number in the store's format
    EXPECT_EQ(PrefsExt::GetDouble("d", 9), 9);
}
