// The day's puzzle: dates read strictly, the calendar's arithmetic, Monday easy to Sunday
// hard, and the boards of 400 days exactly as listed (tests/core/data/daily_codes.txt), the
// list the browser build's generator is held to as well (scripts/web-test.sh).
#include "game/core/generate/Daily.h"
#include "game/core/share/ShareCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace tw::core;
using namespace tw::core::gen;

namespace {

TEST(Daily, DatesAreReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
        CivilDate date;
    };
    const Case cases[] = {
        {"2027-01-04", true, {2027, 1, 4}},
        {"2000-01-01", true, {2000, 1, 1}},
        {"9999-12-31", true, {9999, 12, 31}},
        {"2028-02-29", true, {2028, 2, 29}},
        {"2000-02-29", true, {2000, 2, 29}},
        {"2027-02-29", false, {}}, // not a leap year
        {"2100-02-29", false, {}}, // a century that is not a leap year
        {"2027-04-31", false, {}},
        {"2027-13-01", false, {}},
        {"2027-00-10", false, {}},
        {"2027-01-00", false, {}},
        {"1999-12-31", false, {}}, // before the first day offered
        {"2027-1-4", false, {}},
        {"2027/01/04", false, {}},
        {"2027-01-04 ", false, {}},
        {"+027-01-04", false, {}},
        {"", false, {}},
        {"tomorrow", false, {}},
    };
    for (const Case& c : cases) {
        CivilDate d;
        std::string why;
        EXPECT_EQ(parseDate(c.text, d, &why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d, c.date) << c.text;
            EXPECT_EQ(formatDate(d), c.text);
        } else {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

TEST(Daily, DayNumbersFollowTheCalendar) {
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(dayNumber({2000, 1, 1}), 10957);
    EXPECT_EQ(weekday({2027, 1, 4}), 0); // a Monday
    EXPECT_EQ(weekday({2027, 1, 10}), 6);
    EXPECT_EQ(weekday({2000, 1, 1}), 5); // a Saturday
    // Every day from the first offered to well past now, one after the other.
    CivilDate prev = dateOfDay(dayNumber({kFirstYear, 1, 1}));
    EXPECT_EQ(prev, (CivilDate{2000, 1, 1}));
    for (int64_t n = dayNumber(prev) + 1; n < dayNumber({2101, 1, 1}); ++n) {
        const CivilDate d = dateOfDay(n);
        ASSERT_TRUE(validDate(d)) << n;
        ASSERT_EQ(dayNumber(d), n);
        const bool nextDay = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
        const bool nextMonth = d.day == 1 && ((d.year == prev.year && d.month == prev.month + 1) ||
                                              (d.year == prev.year + 1 && d.month == 1));
        ASSERT_TRUE(nextDay || nextMonth) << formatDate(d);
        ASSERT_EQ(weekday(d), (weekday(prev) + 1) % 7);
        prev = d;
    }
}

TEST(Daily, MondayIsEasiestAndSundayHardest) {
    for (int k = 0; k < 7; ++k) {
        const CivilDate d = dateOfDay(dayNumber({2027, 1, 4}) + k);
        EXPECT_EQ(dailyRung(d), weekdayRung(k));
    }
    EXPECT_EQ(dailyRung({2027, 1, 4}), rungOf(Difficulty::Easy));
    EXPECT_EQ(dailyRung({2027, 1, 10}), rungOf(Difficulty::Hard));
    EXPECT_FALSE(dailyPuzzle({1999, 12, 31}).ok);
}

TEST(Daily, FourHundredDaysAreTheListedBoards) {
    std::ifstream in(TW_SOURCE_DIR "/tests/core/data/daily_codes.txt");
    ASSERT_TRUE(in.good());
    std::stringstream want;
    want << in.rdbuf();
    std::string have;
    const int64_t first = dayNumber({2027, 1, 1});
    for (int k = 0; k < 400; ++k) {
        const CivilDate d = dateOfDay(first + k);
        const Puzzle p = dailyPuzzle(d);
        ASSERT_TRUE(p.ok) << formatDate(d);
        have += describeDay(d, p) + "\n";
    }
    EXPECT_EQ(have, want.str());
}

} // namespace
