#include "Level.h"
#include "Rng.h"
#include "TrackBoard.h"
#include "game/core/TrackRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A board drawn as 4 rows of 4 cells, each cell two characters "tA" (kind digit, code digit),
// ".." for an empty cell, separated by spaces. Row j is line j, column i the i-th cell.
void drawBoard(const char* const rows[4], tw::core::Board& g) {
    for (int j = 0; j < 4; ++j) {
        const std::string r = rows[j];
        for (int i = 0; i < 4; ++i) {
            const char t = r[i * 3], a = r[i * 3 + 1];
            g.at(i, j) = t == '.' ? tw::core::Cell{} : tw::core::Cell{t - '0', a - '0'};
        }
    }
}

struct WalkCase {
    const char* name;
    const char* rows[4];
    bool complete;
    std::vector<int> route;
};

TEST(TrackRules, WalkFollowsTheGamesPathCheck) {
    const WalkCase cases[] = {
        {"start, straight, goal in a row",
         {"20 40 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         true,
         {0, 4, 8}},
        {"start opening off the grid",
         {"22 40 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"start opening into an empty cell",
         {"20 .. 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"blank tile in the way",
         {"20 10 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        // The straight piece is entered across its track: it is walked onto, then the walk stops.
        {"straight crossed",
         {"20 41 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0, 4}},
        {"goal facing away",
         {"20 40 30 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0, 4, 8}},
        // Curve down-left at (1,0) turns the track down to a goal opening upward at (1,1).
        {"curve turns down",
         {"20 51 .. ..", ".. 33 .. ..", ".. .. .. ..", ".. .. .. .."},
         true,
         {0, 4, 5}},
        // Up-right curve at (0,3): entered from above, leaves right through a straight.
        {"loop around the board",
         {"21 .. .. ..", "41 .. .. ..", "41 .. .. 31", "53 40 40 52"},
         true,
         {0, 1, 2, 3, 7, 11, 15, 14}},
        {"invalid codes have no openings",
         {"20 42 32 ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {0}},
        {"no goal on the board",
         {"20 40 .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."},
         false,
         {}},
    };
    for (const WalkCase& c : cases) {
        tw::core::Board g;
        drawBoard(c.rows, g);
        std::vector<int> route;
        EXPECT_EQ(walkTrack(g, &route), c.complete) << c.name;
        EXPECT_EQ(route, c.route) << c.name;
    }
}

TEST(TrackRules, OpeningsKeepTheTableOrder) {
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

// The solver's packed check must agree with the walk on every board, not only on solved ones.
TEST(TrackRules, PackedCheckAgreesWithTheWalk) {
    lv::Rng rng(7);
    int complete = 0;
    for (int n = 0; n < 200000; ++n) {
        lv::Level level;
        const int start = static_cast<int>(rng.below(16));
        int goal = static_cast<int>(rng.below(15));
        if (goal >= start) ++goal;
        for (int c = 0; c < 16; ++c) {
            lv::Cell& cell = level.cells[c];
            const int k = static_cast<int>(rng.below(10));
            if (c == start)
                cell = {TileStart, static_cast<int>(rng.below(4)), rng.below(2) == 0};
            else if (c == goal)
                cell = {TileGoal, static_cast<int>(rng.below(4)), false};
            else if (k < 2)
                cell = {};
            else if (k < 3)
                cell = {TileBlank, 0, false};
            else if (k < 5)
                cell = {TileStraight, static_cast<int>(rng.below(2)), false};
            else
                cell = {TileCurve, static_cast<int>(rng.below(4)), false};
        }
        const bool walk = lv::cellsComplete(level.cells);
        complete += walk;
        ASSERT_EQ(lv::levelRules(level).isComplete(lv::packBoard(level)), walk) << "board " << n;
    }
    EXPECT_GT(complete, 100); // the sample must contain solved boards too
}

TEST(TrackRules, MirroredAndRotatedBoardsShareAKey) {
    lv::Level a;
    a.cells[0] = {TileStart, 0, true};  // (0,0) opening right
    a.cells[4] = {TileCurve, 1, false}; // (1,0) left-down
    a.cells[5] = {TileGoal, 3, false};  // (1,1) opening up
    a.cells[9] = {TileStraight, 1, true};
    lv::Level mirrored; // left-right mirror: columns reversed, left and right swapped
    mirrored.cells[12] = {TileStart, 2, true};
    mirrored.cells[8] = {TileCurve, 0, false};
    mirrored.cells[9] = {TileGoal, 3, false};
    mirrored.cells[5] = {TileStraight, 1, true};
    lv::Level transposed; // rows and columns swapped
    transposed.cells[0] = {TileStart, 1, true};
    transposed.cells[1] = {TileCurve, 3, false};
    transposed.cells[5] = {TileGoal, 2, false};
    transposed.cells[6] = {TileStraight, 0, true};
    EXPECT_EQ(lv::canonicalKey(a), lv::canonicalKey(mirrored));
    EXPECT_EQ(lv::canonicalKey(a), lv::canonicalKey(transposed));
    lv::Level other = a;
    other.cells[9].isFix = false;
    EXPECT_NE(lv::canonicalKey(a), lv::canonicalKey(other));
}

} // namespace
