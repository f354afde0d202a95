// The openings table and the track walk, on plain boards.
#include "drawn_board.h"
#include "game/core/TrackRules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tw::core;

namespace {

struct WalkCase {
    const char* name;
    const char* rows[4];
    bool complete;
    std::vector<int> route;
};

TEST(TrackWalk, WalkFollowsTheGamesPathCheck) {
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
        const tw::core::Board g = coretest::drawn(c.rows);
        std::vector<int> route;
        EXPECT_EQ(walkTrack(g, &route), c.complete) << c.name;
        EXPECT_EQ(route, c.route) << c.name;
    }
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

} // namespace
