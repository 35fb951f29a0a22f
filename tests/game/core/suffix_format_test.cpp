/*
 * Checks SuffixFormat, which shortens integers to at most two decimals and a suffix such as K or
 * M, and extends its suffix list on demand. The list and its batch counter are static, so they
 * outlive a single test; the probe reads them and can clear them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/core/SuffixFormat.h"

struct SuffixFormatProbe {
    static void Reset() {
        SuffixFormat::suffixList.clear();
        SuffixFormat::generationCount = 0;
    }
    static std::string Suffix(int id) { return SuffixFormat::GetSuffixForNumber(id); }
    static size_t ListSize() { return SuffixFormat::suffixList.size(); }
    static int Generations() { return SuffixFormat::generationCount; }
};

TEST(SuffixFormat, WorkedExamples) {
    struct Case {
        int input;
        const char* text;
    };
    // Decimals are cut, not rounded, and trailing zeros go: 1999 gives 1.99K, and 1001 gives 1K.
    // INT_MIN is listed because its magnitude does not fit in an int.
    const Case cases[] = {
        {0, "0"},           {999, "999"},        {1000, "1K"},        {1001, "1K"},
        {1010, "1.01K"},    {1500, "1.5K"},      {1999, "1.99K"},     {12345, "12.34K"},
        {100000, "100K"},   {100500, "100.5K"},  {999999, "999.99K"}, {1000000, "1M"},
        {1234567, "1.23M"}, {INT_MAX, "2.14B"},  {-5, "-5"},          {-999, "-999"},
        {-1500, "-1.5K"},   {INT_MIN, "-2.14B"},
    };
    for (const Case& c : cases) EXPECT_EQ(SuffixFormat::FormatWithSuffix(c.input), c.text) << c.input;
}

TEST(SuffixFormat, SuffixesAreGeneratedInWholeBatches) {
    // The counts below hold only from an empty list, whatever ran earlier.
    SuffixFormatProbe::Reset();
    EXPECT_EQ(SuffixFormatProbe::Suffix(4), "T");
    EXPECT_EQ(SuffixFormatProbe::Generations(), 0);
    EXPECT_EQ(SuffixFormatProbe::Suffix(5), "a");
    EXPECT_EQ(SuffixFormatProbe::Suffix(14), "j");
    EXPECT_EQ(SuffixFormatProbe::Suffix(15), "l");  // no "k": it would read as thousands
    EXPECT_EQ(SuffixFormatProbe::Suffix(29), "z");
    // Ids 0 to 4 come without a batch; 25 letters, a to z without k, fill 5 to 29.
    EXPECT_EQ(SuffixFormatProbe::ListSize(), 30u);
    EXPECT_EQ(SuffixFormatProbe::Suffix(30), "aa");
    EXPECT_EQ(SuffixFormatProbe::Suffix(56), "ba");
    // Id 56 needs two batches of 26: aa to az take 30 to 55, ba to bz take 56 to 81.
    EXPECT_EQ(SuffixFormatProbe::ListSize(), 82u);
    EXPECT_EQ(SuffixFormatProbe::Generations(), 3);
    EXPECT_EQ(SuffixFormatProbe::Suffix(55), "az");
}
