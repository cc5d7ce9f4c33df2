#pragma once
// Whole-number arithmetic that stops at the ends of int instead of overflowing: scores and coin
// balances come from the store, where any value may stand.

#include <climits>

namespace engine {

constexpr int saturate(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
constexpr int addSaturated(int a, long long b) {
    // b is at most an int's range away from a, so the wide sum cannot overflow.
    if (b > INT_MAX) b = INT_MAX;
    if (b < static_cast<long long>(INT_MIN) * 2) b = static_cast<long long>(INT_MIN) * 2;
    return saturate(static_cast<long long>(a) + b);
}

}  // namespace engine
