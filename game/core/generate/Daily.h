#pragma once

// The day's puzzle: from a calendar date alone, by a fixed function of the date, the same
// board for every player on every platform, with no server. Monday's is easy, rising to
// Sunday's hard.

#include "game/core/generate/Puzzle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::core::gen {

struct CivilDate {
    int year = 2000, month = 1, day = 1;
    bool operator==(const CivilDate&) const = default;
};

// Days the game offers puzzles for: 2000-01-01 to 9999-12-31.
constexpr int kFirstYear = 2000, kLastYear = 9999;

bool validDate(const CivilDate& d);
// Days since 1970-01-01 (negative before it), for any valid date.
int64_t dayNumber(const CivilDate& d);
CivilDate dateOfDay(int64_t day);
int weekday(const CivilDate& d);            // 0 Monday .. 6 Sunday
std::string formatDate(const CivilDate& d); // "2027-01-04"

// "YYYY-MM-DD" exactly; false, with the reason in `why`, for anything else or a day the
// calendar does not have or the game does not offer.
bool parseDate(std::string_view text, CivilDate& out, std::string* why = nullptr);

uint64_t dailySeed(const CivilDate& d);
int dailyRung(const CivilDate& d);
Puzzle dailyPuzzle(const CivilDate& d);

// A day's board as one line: the date, the board's share code, its proven slides and the
// solver's solution, each slide as column, row and L, R, U or D ("2027-01-04 BAsD... 9
// 21L 13U ..."). What the desktop and the browser builds are compared by.
std::string describeDay(const CivilDate& d, const Puzzle& p);

} // namespace tw::core::gen
