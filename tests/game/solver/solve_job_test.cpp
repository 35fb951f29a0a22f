// The two lines the diagnostics panel shows for a background solve (F6), from
// the solver's report, its exit code and its stderr.
#include <gtest/gtest.h>

#include "game/solver/SolveJob.h"

namespace {

TEST(SolveJob, PanelLinesSayTheVerdictAndTheDifficulty) {
    struct Case {
        int exitCode;
        const char* report;
        const char* stderrText;
        const char* verdict;
        const char* detail;
    };
    const Case cases[] = {
        {0,
         R"({"verdict":"won","difficulty":{"lengthSeconds":5.08,"marginSeconds":0.15,"marginMetres":0.25,)"
         R"("ways":1,"slackSeconds":1.5,"score":67.14}})",
         "", "Stage 12: won in 5.1 s, difficulty 67", "closest 0.15 s / 0.25 m, slack 1.50 s, 1 way"},
        {0, R"({"verdict":"won","difficulty":{"ways":3}})", "", "Stage 12: won in 0.0 s, difficulty 0",
         "closest 0.00 s / 0.00 m, slack 0.00 s, 3 ways"},
        {4,
         R"({"verdict":"cannot be won","reasons":["every way to key at (0.0, 4.5) is seen by the cone of G"]})",
         "", "Stage 12: cannot be won", "every way to key at (0.0, 4.5) is seen by the cone of G"},
        {4, R"({"verdict":"not won within the budget","reasons":[]})", "",
         "Stage 12: not won within the budget", ""},
        // A stage that does not load writes no report: the loader's warning is the detail.
        {2, "", "[info] x\n[warning] template \"S\" not loaded: S.json at /children/3: bad\ntiptoe: ...\n",
         "Stage 12: the stage does not load",
         "[warning] template \"S\" not loaded: S.json at /children/3: bad"},
        {-1, "", "", "Stage 12: the solver failed", ""},
    };
    for (const Case& c : cases) {
        std::string verdict, detail;
        DescribeSolve(12, c.exitCode, c.report, c.stderrText, verdict, detail);
        EXPECT_EQ(verdict, c.verdict) << c.report;
        EXPECT_EQ(detail, c.detail) << c.report;
    }
}

}  // namespace
