// The keyboard's slide: the same rule and the same commit as a drag.
#include "board_fixture.h"

using namespace tw;
using namespace tw::core;
using boardtest::cellCentre;
using boardtest::Rows;
using boardtest::Stage;

namespace {

// The straight at (1, 1) may go up into the empty (1, 0) or down into (1, 2); (0, 1) is a
// fixed blank, (2, 1) a loose one with no room.
const Rows kBoard = {"S0* .. G2* B0*", "B0* T0 B0 B0*", "B0* .. B0* B0*", "B0* B0* B0* B0*"};

TEST_F(Stage, KeySlideRefusesWhatTheRuleRefusesAndCountsNothing) {
    struct Case {
        const char* what;
        int i, j;
        EnumDirection d;
    } cases[] = {
        {"onto a tile", 1, 1, DirRight},        {"a fixed tile", 0, 1, DirUp},
        {"an empty cell", 1, 0, DirDown},       {"off the grid", 3, 3, DirRight},
        {"a cell off the grid", 4, 0, DirLeft}, {"a loose tile with no room", 2, 1, DirLeft},
    };
    TileMatrix* board = makeBoard(kBoard);
    ASSERT_NE(board, nullptr);
    const core::Board before = board->getBoard();
    for (const Case& c : cases) {
        EXPECT_FALSE(board->slideTile(c.i, c.j, c.d)) << c.what;
        EXPECT_EQ(board->getBoard(), before) << c.what;
    }
    EXPECT_EQ(board->getTile(1, 1)->getPosition(), Vec2(198, -198));
    EXPECT_EQ(game->getMoveNum(), 0);
    EXPECT_TRUE(board->getMoves().empty());
    EXPECT_EQ(effectCount("slide.mp3"), 0);
}

TEST_F(Stage, KeySlideCommitsLikeADragAndUndoes) {
    TileMatrix* board = makeBoard(kBoard);
    ASSERT_NE(board, nullptr);
    TileSprite* tile = board->getTile(1, 1);
    ASSERT_TRUE(board->slideTile(1, 1, DirDown));
    EXPECT_EQ(board->getTile(1, 2), tile);
    EXPECT_EQ(board->getTile(1, 1), nullptr);
    EXPECT_EQ(tile->getPosition(), board->getPosByIndex(1, 2));
    EXPECT_EQ(game->getMoveNum(), 1);
    ASSERT_EQ(board->getMoves().size(), 1u);
    EXPECT_EQ(board->getMoves()[0]->from, Vec2(1, 1));
    EXPECT_EQ(board->getMoves()[0]->to, Vec2(1, 2));
    EXPECT_EQ(effectCount("slide.mp3"), 1);
    // A finger's tile held meanwhile goes home before the key's slide.
    board->onTouchBegin(cellCentre(board, 1, 2));
    board->onTouchMove(cellCentre(board, 1, 2) + Vec2(0, 20));
    ASSERT_TRUE(board->slideTile(1, 2, DirUp));
    EXPECT_EQ(board->getTouchedTile(), nullptr);
    EXPECT_EQ(tile->getPosition(), board->getPosByIndex(1, 1));
    EXPECT_EQ(game->getMoveNum(), 2);
    board->UndoMove();
    EXPECT_EQ(board->getTile(1, 2), tile);
    EXPECT_EQ(game->getMoveNum(), 2);
}

TEST_F(Stage, KeySlideThatJoinsTheTrackEndsTheInput) {
    // Up joins start, straight and goal along the top row.
    TileMatrix* board = makeBoard(kBoard, {{0, 0, 2, 0}, {1, 0, 4, 0}, {2, 0, 3, 2}});
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->slideTile(1, 1, DirUp));
    EXPECT_TRUE(board->isTrackComplete());
    EXPECT_FALSE(board->slideTile(1, 0, DirDown));
    EXPECT_EQ(game->getMoveNum(), 1);
}

} // namespace
