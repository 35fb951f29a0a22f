#include "game/core/SuffixFormat.h"

#include <cstdint>

std::string SuffixFormat::FormatWithSuffix(int num) {
    negative = num < 0;
    int64_t magnitude = num < 0 ? -int64_t(num) : int64_t(num);  // INT_MIN has no int magnitude
    return FormatNumberWithSuffix(std::to_string(magnitude));
}

std::string SuffixFormat::FormatNumberWithSuffix(const std::string& num) {
    const int n = static_cast<int>(num.size());
    const char* sign = negative ? "-" : "";
    if (n < 4) return sign + num;
    const int k = (n - 1) / 3;
    const size_t h = static_cast<size_t>((n - 1) % 3 + 1);
    std::string text = num.substr(0, h) + "." + num.substr(h, 2);
    while (text.back() == '0') text.pop_back();
    while (text.back() == '.') text.pop_back();
    return sign + text + GetSuffixForNumber(k);
}

std::string SuffixFormat::GetSuffixForNumber(int suffixID) {
    if (suffixID < 0) return "";
    if (suffixList.empty()) suffixList = CreateFirstSuffix();
    if (suffixID > static_cast<int>(suffixList.size()) - 1) IncreaseSuffixList(suffixList, suffixID);
    return suffixList[static_cast<size_t>(suffixID)];
}

std::vector<std::string> SuffixFormat::CreateFirstSuffix() {
    return {"", "K", "M", "B", "T"};
}

void SuffixFormat::IncreaseSuffixList(std::vector<std::string>& list, int suffixIndex) {
    while (static_cast<int>(list.size()) - 1 < suffixIndex) {
        if (generationCount == 0) {
            // "k" would read as the thousands suffix.
            for (char c = 'a'; c <= 'z'; ++c)
                if (c != 'k') list.emplace_back(1, c);
        } else {
            const char first = static_cast<char>(96 + generationCount);
            for (char c = 'a'; c <= 'z'; ++c) list.push_back(std::string{first, c});
        }
        ++generationCount;
    }
}
