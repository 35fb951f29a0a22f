#pragma once
// Short display text for an integer with a magnitude suffix: 1500 -> "1.5K",
// 1234567 -> "1.23M". At most two decimals, truncated, trailing zeros dropped.
// Suffixes: "", K, M, B, T, then a..z without k, then aa..az, ba..bz, ...,
// generated in whole batches on demand. Main thread only (shared static state).
#include <string>
#include <vector>

class SuffixFormat {
public:
    static std::string FormatWithSuffix(int num);

private:
    friend struct SuffixFormatProbe;  // tests

    static std::string FormatNumberWithSuffix(const std::string& num);
    static std::string GetSuffixForNumber(int suffixID);
    static std::vector<std::string> CreateFirstSuffix();
    static void IncreaseSuffixList(std::vector<std::string>& list, int suffixIndex);

    static inline std::vector<std::string> suffixList;
    static inline int generationCount = 0;
    static inline bool negative = false;
};
