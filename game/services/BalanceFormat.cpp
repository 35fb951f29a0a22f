#include "game/services/BalanceFormat.h"

#include "game/core/SuffixFormat.h"

std::string FormatBalance(int balance) {
    if (balance < SUFFIXED_BALANCE_FROM) return std::to_string(balance);
    return SuffixFormat::FormatWithSuffix(balance);
}
