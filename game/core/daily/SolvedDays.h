#pragma once

// The days the player solved the day's puzzle: for each, the fewest slides it took and the
// board's target, saved as one text ("2027-01-04:9/9,2027-01-05:14/11", oldest first). The
// text comes back from the save store, which is outside bytes: an entry that does not read is
// dropped (the others are kept, so a damaged byte costs one day, not the streak), and the
// reader says so.

#include "game/core/generate/Daily.h"

#include <map>
#include <string>
#include <string_view>

namespace tw::core::daily {

using gen::CivilDate;

struct DayResult {
    int moves = 0;  // the fewest slides it was solved in
    int target = 0; // the board's proven optimum
};

// Up to ten years of days; the oldest go first beyond it.
constexpr size_t kMaxSolvedDays = 3660;

struct SolvedDays {
    std::map<int64_t, DayResult> days; // by gen::dayNumber

    // Keeps the better of a day's results; false when nothing changed.
    bool record(const CivilDate& date, int moves, int target);
    const DayResult* find(const CivilDate& date) const;
    // Days solved in a row up to `today`: ending today, or yesterday while today is still
    // open (the streak is alive until the day passes unsolved).
    int streak(const CivilDate& today) const;
    int longestStreak() const;
};

struct SolvedDaysRead {
    SolvedDays solved;
    int dropped = 0;     // entries that did not read
    std::string message; // the first of them, why; empty when none
};

SolvedDaysRead readSolvedDays(std::string_view text);
std::string writeSolvedDays(const SolvedDays& solved);

} // namespace tw::core::daily
