#include <climits>

#include <gtest/gtest.h>

#include "game/services/BalanceFormat.h"

namespace {

TEST(BalanceFormat, PlainBelowTenThousandSuffixedFromThere) {
    struct Case {
        int balance;
        const char* text;
    } cases[] = {
        {0, "0"},           {250, "250"},        {9999, "9999"},    {10000, "10K"},
        {12345, "12.34K"},  {999999, "999.99K"}, {1500000, "1.5M"}, {INT_MAX, "2.14B"},
        {-20000, "-20000"},  // a damaged record's negative balance stays readable as it is
    };
    for (const Case& c : cases) EXPECT_EQ(FormatBalance(c.balance), c.text) << c.balance;
}

}  // namespace
