#include "CoreGen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw::core;

namespace {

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
            tw::core::Cell& cell = level.cells[c];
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
    other.cells[9].fixed = false;
    EXPECT_NE(lv::canonicalKey(a), lv::canonicalKey(other));
}

} // namespace
