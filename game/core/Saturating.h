#pragma once
// Counts the player keeps (level, coins, purchases) stop at the largest int
// instead of wrapping round to a negative number.
#include <climits>

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}
