/*
 * Turns a calendar date into that day's puzzle. The date becomes a day number, which is mixed into
 * the generator's seed, while the weekday of the same number picks the rung handed to makePuzzle;
 * nothing here reads a clock or keeps state. Typed dates come in through parseDate, and
 * describeDay writes a finished puzzle out as one line of text.
 */
#include "game/core/generate/Daily.h"

#include "game/core/generate/Rng.h"
#include "game/core/share/ShareCode.h"

#include <cstdio>

namespace tw::core::gen {

namespace {

constexpr uint64_t kDailySalt = 0x6461696c79ull;

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

} // namespace

// Month is tested before day because daysInMonth indexes its table with month - 1.
bool validDate(const CivilDate& d) {
    return d.year >= kFirstYear && d.year <= kLastYear && d.month >= 1 && d.month <= 12 &&
           d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

// The proleptic Gregorian calendar in whole numbers (eras of 400 years, March first).
int64_t dayNumber(const CivilDate& d) {
    // January and February count as the end of the year before, so a leap day falls last.
    // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    const int64_t y = d.year - (d.month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate dateOfDay(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The divisions take the leap days out before dividing by 365. On the last day of an era, doe
    // 146096, they give 145999 / 365 = 399; without the final term it would be 400, a year too
    // many.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    return d;
}

int weekday(const CivilDate& d) {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int64_t w = (dayNumber(d) + 3) % 7;
    // % keeps the sign of the dividend: day -4 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string formatDate(const CivilDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

bool parseDate(std::string_view text, CivilDate& out, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return refuse("not a date of the form YYYY-MM-DD");
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < lengths[p]; ++k) {
            const char c = text[starts[p] + k];
            if (c < '0' || c > '9') return refuse("not a date of the form YYYY-MM-DD");
            parts[p] = parts[p] * 10 + (c - '0');
        }
    const CivilDate d{parts[0], parts[1], parts[2]};
    // Checked before the year range, so 1999-02-30 is refused as no such day; out is still
    // untouched.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return refuse("no such day in the calendar");
    if (!validDate(d)) return refuse("a year outside 2000 to 9999");
    out = d;
    return true;
}

uint64_t dailySeed(const CivilDate& d) {
    return mixSeed(kDailySalt, static_cast<uint64_t>(dayNumber(d)), 0);
}

int dailyRung(const CivilDate& d) {
    return weekdayRung(weekday(d));
}

Puzzle dailyPuzzle(const CivilDate& d) {
    if (!validDate(d)) return Puzzle{};
    return makePuzzle(dailySeed(d), dailyRung(d));
}

std::string describeDay(const CivilDate& d, const Puzzle& p) {
    std::string line = formatDate(d) + " " + share::encode(p.record.board).code + " " +
                       std::to_string(p.record.targetMoves);
    for (const SolutionSlide& s : p.record.slides) {
        line += ' ';
        line += static_cast<char>('0' + s.x);
        line += static_cast<char>('0' + s.y);
        line += "LRUD"[s.dir & 3];
    }
    return line;
}

} // namespace tw::core::gen
