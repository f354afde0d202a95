// The record of solved days: the better result of a day kept, the streak alive until a day
// passes unsolved, the saved text read back the same, and damaged entries dropped one by one
// with the others kept.
#include "game/core/daily/SolvedDays.h"

#include <gtest/gtest.h>

#include <string>

using namespace tw::core;
using namespace tw::core::daily;

namespace {

CivilDate day(int64_t offset) {
    return gen::dateOfDay(gen::dayNumber({2027, 1, 4}) + offset);
}

TEST(SolvedDays, KeepsTheBetterResultOfADay) {
    SolvedDays s;
    EXPECT_TRUE(s.record(day(0), 14, 11));
    EXPECT_FALSE(s.record(day(0), 15, 11));
    EXPECT_TRUE(s.record(day(0), 12, 11));
    ASSERT_NE(s.find(day(0)), nullptr);
    EXPECT_EQ(s.find(day(0))->moves, 12);
    EXPECT_EQ(s.find(day(1)), nullptr);
    // No result below the optimum, none of an invalid day.
    EXPECT_FALSE(s.record(day(2), 10, 11));
    EXPECT_FALSE(s.record({1999, 1, 1}, 11, 11));
    EXPECT_FALSE(s.record({2027, 2, 30}, 11, 11));
}

TEST(SolvedDays, StreakLivesUntilADayPassesUnsolved) {
    SolvedDays s;
    EXPECT_EQ(s.streak(day(0)), 0);
    for (int k : {0, 1, 2, 4, 5})
        s.record(day(k), 9, 9);
    EXPECT_EQ(s.streak(day(2)), 3);
    EXPECT_EQ(s.streak(day(3)), 3); // day 3 still open: the streak stands
    EXPECT_EQ(s.streak(day(4)), 1);
    EXPECT_EQ(s.streak(day(5)), 2);
    EXPECT_EQ(s.streak(day(6)), 2);
    EXPECT_EQ(s.streak(day(7)), 0); // day 6 passed unsolved
    EXPECT_EQ(s.longestStreak(), 3);
    // Across a month's and a year's end.
    SolvedDays t;
    for (int64_t n = gen::dayNumber({2027, 12, 30}); n <= gen::dayNumber({2028, 1, 2}); ++n)
        t.record(gen::dateOfDay(n), 9, 9);
    EXPECT_EQ(t.streak({2028, 1, 2}), 4);
}

TEST(SolvedDays, TheTextReadsBackTheSame) {
    SolvedDays s;
    s.record({2027, 1, 5}, 14, 11);
    s.record({2027, 1, 4}, 9, 9);
    const std::string text = writeSolvedDays(s);
    EXPECT_EQ(text, "2027-01-04:9/9,2027-01-05:14/11");
    const SolvedDaysRead back = readSolvedDays(text);
    EXPECT_EQ(back.dropped, 0);
    EXPECT_TRUE(back.message.empty());
    EXPECT_EQ(writeSolvedDays(back.solved), text);
    EXPECT_EQ(readSolvedDays("").solved.days.size(), 0u);
}

TEST(SolvedDays, DamagedEntriesAreDroppedOneByOne) {
    struct Case {
        const char* text;
        int kept, dropped;
    };
    const Case cases[] = {
        {"2027-01-04:9/9,2027-01-05:14/11", 2, 0},
        {"2027-01-04:9/9,garbage,2027-01-05:14/11", 2, 1},
        {"2027-01-04:9/9,2027-01-04:8/8", 1, 1}, // the same day twice
        {"2027-02-30:9/9", 0, 1},
        {"2027-01-04:8/9", 0, 1}, // fewer than the optimum
        {"2027-01-04:0/0", 0, 1}, // no slides
        {"2027-01-04:99999/9", 0, 1},
        {"2027-01-04:9", 0, 1},
        {"2027-01-04/9:9", 0, 1},
        {"2027-01-04:-9/9", 0, 1},
        {",,", 0, 2}, // two empty entries; nothing follows the last comma
        {"2027-01-04:9/9,", 1, 0},
    };
    for (const Case& c : cases) {
        const SolvedDaysRead r = readSolvedDays(c.text);
        EXPECT_EQ(int(r.solved.days.size()), c.kept) << c.text;
        EXPECT_EQ(r.dropped, c.dropped) << c.text;
        EXPECT_EQ(r.message.empty(), c.dropped == 0) << c.text;
    }
}

TEST(SolvedDays, TheOldestGoBeyondTheCap) {
    SolvedDays s;
    for (size_t k = 0; k < kMaxSolvedDays + 5; ++k)
        s.record(day(int64_t(k)), 9, 9);
    EXPECT_EQ(s.days.size(), kMaxSolvedDays);
    EXPECT_EQ(s.find(day(0)), nullptr);
    EXPECT_NE(s.find(day(int64_t(kMaxSolvedDays) + 4)), nullptr);
    std::string text = writeSolvedDays(s) + ",1999-01-01:9/9";
    text = "2026-01-01:9/9," + text;
    const SolvedDaysRead r = readSolvedDays(text);
    EXPECT_EQ(r.solved.days.size(), kMaxSolvedDays);
    EXPECT_EQ(r.dropped, 2); // the year before the first offered, and the oldest beyond the cap
}

} // namespace
