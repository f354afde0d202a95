#pragma once

// What the benchmarks time with: a steady clock, milliseconds since a moment, and a quantile
// of a sorted sample (the nearest rank, so the median of an even sample is its upper middle).

#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `sorted` must be sorted and not empty; q in [0, 1].
inline double quantileOfSorted(const std::vector<double>& sorted, double q) {
    return sorted[size_t(q * double(sorted.size() - 1) + 0.5)];
}

} // namespace bench
