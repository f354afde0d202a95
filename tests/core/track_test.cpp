// The openings table and the track walk, on plain boards.
#include "../support/DrawnBoard.h"
#include "game/core/TrackRules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tw::core;

namespace {

struct WalkCase {
    const char* name;
    twtest::Rows rows;
    bool complete;
    std::vector<int> route;
};

TEST(TrackWalk, WalkFollowsTheGamesPathCheck) {
    const WalkCase cases[] = {
        {"start, straight, goal in a row",
         {"S0 T0 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         true,
         {0, 4, 8}},
        {"start opening off the grid",
         {"S2 T0 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"start opening into an empty cell",
         {"S0 .. G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"blank tile in the way",
         {"S0 B0 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        // The straight piece is entered across its track: it is walked onto, then the walk stops.
        {"straight crossed",
         {"S0 T1 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0, 4}},
        {"goal facing away",
         {"S0 T0 G0 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0, 4, 8}},
        // Curve down-left at (1,0) turns the track down to a goal opening upward at (1,1).
        {"curve turns down",
         {"S0 C1 .. ..", ".. G3 .. ..", ".. .. .. ..", ".. .. .. .."},
         true,
         {0, 4, 5}},
        // Up-right curve at (0,3): entered from above, leaves right through a straight.
        {"loop around the board",
         {"S1 .. .. ..", "T1 .. .. ..", "T1 .. .. G1", "C3 T0 T0 C2"},
         true,
         {0, 1, 2, 3, 7, 11, 15, 14}},
        {"invalid codes have no openings",
         {"S0 T2 G2 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"no goal on the board",
         {"S0 T0 .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {}},
    };
    for (const WalkCase& c : cases) {
        const tw::core::Board g = twtest::drawnBoard(c.rows);
        std::vector<int> route;
        EXPECT_EQ(walkTrack(g, &route), c.complete) << c.name;
        EXPECT_EQ(route, c.route) << c.name;
    }
}

// A track through every cell: down the first column, up the second, down the third, up the
// fourth to the goal. The walk needs all of its sixteen steps.
TEST(TrackWalk, ASnakeThroughEveryCellIsWalkedToTheGoal) {
    const Board snake =
        twtest::drawnBoard({"S1 C0 C1 G1", "T1 T1 T1 T1", "T1 T1 T1 T1", "C3 C2 C3 C2"});
    std::vector<WalkStep> steps;
    ASSERT_TRUE(walkSteps(snake, &steps));
    ASSERT_EQ(steps.size(), size_t(kCellCount));
    const int order[kCellCount] = {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 15, 14, 13, 12};
    for (int k = 0; k < kCellCount; ++k)
        EXPECT_EQ(steps[size_t(k)].cell, order[k]) << k;
    // Each tile is left by the edge the next one is entered by.
    for (size_t k = 0; k + 1 < steps.size(); ++k) {
        EXPECT_EQ(step(steps[k].cell, steps[k].exit), steps[k + 1].cell) << k;
        EXPECT_EQ(steps[k + 1].entry, oppositePath(steps[k].exit)) << k;
    }
    EXPECT_EQ(steps.front().exit, PathDown);
    EXPECT_EQ(steps[3].entry, PathUp);
    EXPECT_EQ(steps[3].exit, PathRight);
    EXPECT_EQ(steps.back().entry, PathDown);
}

TEST(TrackWalk, OpeningsKeepTheTableOrder) {
    EXPECT_EQ(tileOpenings(TileCurve, 1).p[0], PathLeft);
    EXPECT_EQ(tileOpenings(TileCurve, 1).p[1], PathDown);
    EXPECT_EQ(tileOpenings(TileStraight, 0).p[0], PathRight);
    EXPECT_EQ(tileOpenings(TileStart, 3).p[0], PathUp);
    for (auto [t, a] : {std::pair{4, 2}, {2, 4}, {1, 0}, {5, -1}, {9, 0}, {0, 0}})
        EXPECT_EQ(tileOpenings(t, a).count, 0) << t << "/" << a;
    EXPECT_TRUE(isMatchPaths(PathDown, PathUp));
    EXPECT_FALSE(isMatchPaths(PathDown, PathDown));
    EXPECT_FALSE(isMatchPaths(PathLeft, PathUp));
}

// Known tiles are the rows of the openings table: empty cells, blanks with any code, and the
// track pieces with the codes the table lists; the rest are plain blanks.
TEST(TrackWalk, KnownTilesAreTheOpeningsTable) {
    for (auto [t, a] :
         {std::pair{0, 0}, {0, 7}, {1, 0}, {1, 5}, {1, -2}, {2, 0}, {3, 3}, {4, 1}, {5, 3}})
        EXPECT_TRUE(knownTile(t, a)) << t << "/" << a;
    for (auto [t, a] : {std::pair{2, 4}, {3, -1}, {4, 2}, {4, 3}, {5, 4}, {6, 0}, {99, 0}, {-1, 0}})
        EXPECT_FALSE(knownTile(t, a)) << t << "/" << a;
}

// One start and one goal make a level; the board takes the last of each in cell order.
TEST(TrackWalk, StartAndGoalAreCountedOnce) {
    const TrackEnds one =
        trackEnds(twtest::drawnBoard({"S4 .. .. ..", ".. .. .. ..", ".. .. .. G0", ".. .. .. .."}));
    EXPECT_TRUE(one.playable());
    EXPECT_EQ(one.start, 0);
    EXPECT_EQ(one.goal, cellNumber(3, 2));
    const TrackEnds two =
        trackEnds(twtest::drawnBoard({"S0 .. .. S1", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."}));
    EXPECT_FALSE(two.playable());
    EXPECT_EQ(two.starts, 2);
    EXPECT_EQ(two.goals, 0);
    EXPECT_EQ(two.start, cellNumber(3, 0));
    EXPECT_EQ(two.goal, kNoCell);
}

} // namespace
