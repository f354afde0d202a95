// The world table, level numbering and what finishing a level writes.
#include "game/core/Progress.h"
#include "game/core/World.h"

#include <gtest/gtest.h>

using namespace tw::core;

namespace {

// Checks level numbering and the values worked out when a level is finished. Worlds count from 0
// and levels inside a world from 1; the file index counts from 0 and the overall number from 1.
// Each table row goes through the function under test and is compared with its written result. The
// completion test takes its expected unlock from nextLevel, so it leans on the wrap checked before
// it.
TEST(World, SizesAddUpAndEveryFilePlaceMapsBack) {
    int total = 0;
    for (int w = 0; w < kWorldCount; ++w)
        total += levelsInWorld(w);
    EXPECT_EQ(total, kLevelCount);
    EXPECT_EQ(levelsInWorld(3), 80);
    // A world outside the table has no levels, on either side of the range.
    EXPECT_EQ(levelsInWorld(4), 0);
    EXPECT_EQ(levelsInWorld(-1), 0);
    for (int index = 0; index < kLevelCount; ++index) {
        const LevelRef r = levelAtIndex(index);
        ASSERT_TRUE(isLevel(r)) << index;
        ASSERT_EQ(fileIndex(r), index) << index;
    }
}

struct NumberCase {
    LevelRef level;
    int overall;
};

TEST(World, OverallNumbers) {
    // Worlds 0 to 2 hold 90 levels each, so {3, 1} is 3 * 90 + 1 = 271 and {3, 80} is 350.
    const NumberCase cases[] = {
        {{0, 1}, 1},    {{0, 90}, 90}, {{1, 1}, 91},   {{1, 5}, 95},
        {{2, 90}, 270}, {{3, 1}, 271}, {{3, 80}, 350},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(overallNumber(c.level), c.overall) << c.overall;
        // The index is one less than the overall number: 95 - 1 = 94 gives {1, 5} back.
        EXPECT_EQ(levelAtIndex(c.overall - 1), c.level) << c.overall;
    }
    EXPECT_FALSE(isLevel({3, 81}));
    EXPECT_FALSE(isLevel({0, 0}));
}

struct NextCase {
    LevelRef from, to;
    int toOverall;
};

TEST(World, NextLevelCrossesWorldsAndWrapsAfterTheLast) {
    const NextCase cases[] = {
        {{0, 1}, {0, 2}, 2},    {{0, 89}, {0, 90}, 90}, {{0, 90}, {1, 1}, 91},
        {{1, 90}, {2, 1}, 181}, {{2, 90}, {3, 1}, 271}, {{3, 79}, {3, 80}, 350},
        {{3, 80}, {0, 1}, 1}, // after the last level the game starts over
    };
    for (const NextCase& c : cases) {
        const LevelRef next = nextLevel(c.from);
        EXPECT_EQ(next, c.to) << c.from.world << "/" << c.from.number;
        EXPECT_EQ(overallNumber(next), c.toOverall) << c.from.world << "/" << c.from.number;
    }
}

struct CompletionCase {
    const char* name;
    FinishedPlay play;
    // A stored best of 0 means no best yet, so any move count replaces it.
    int storedUnlockCount, storedBest;
    // An empty optional means that value is not to be written.
    std::optional<int> unlockCount, bestMoves;
};

TEST(Progress, WhatAFinishWrites) {
    // The unlock count is compared with the number inside the world, not the overall one: {1, 7}
    // is overall 97, yet it leaves a stored 12 alone because 7 < 12.
    const CompletionCase cases[] = {
        {"first finish", {{0, 1}, 2, 12}, 0, 0, 1, 12},
        {"a tie keeps the best", {{0, 1}, 3, 12}, 1, 12, 1, std::nullopt},
        {"fewer moves are a new best", {{0, 1}, 3, 10}, 1, 12, 1, 10},
        {"more moves keep the best", {{0, 1}, 3, 14}, 1, 12, 1, std::nullopt},
        {"an earlier level leaves the count", {{1, 7}, 1, 9}, 12, 0, std::nullopt, 9},
        {"the count's own level writes it", {{1, 12}, 1, 9}, 12, 0, 12, 9},
        {"a later level raises it", {{1, 13}, 1, 9}, 12, 0, 13, 9},
    };
    for (const CompletionCase& c : cases) {
        const CompletionWrites w = completionWrites(c.play, c.storedUnlockCount, c.storedBest);
        EXPECT_EQ(w.level, c.play.level) << c.name;
        EXPECT_EQ(w.stars, c.play.stars) << c.name;
        EXPECT_EQ(w.unlock, nextLevel(c.play.level)) << c.name;
        EXPECT_EQ(w.unlockCount, c.unlockCount) << c.name;
        EXPECT_EQ(w.bestMoves, c.bestMoves) << c.name;
    }
    // Zero stars still finish the level and open the next; the last level opens the first.
    const CompletionWrites last = completionWrites({{3, 80}, 0, 30}, 79, 0);
    EXPECT_EQ(last.stars, 0);
    EXPECT_EQ(last.unlock, (LevelRef{0, 1}));
    // 80 is the number within world 3; the overall number would be 350.
    EXPECT_EQ(last.unlockCount, 80);
}

} // namespace
