// The move history: undo, redo, the redo tail, and what undo and redo never do.
#include "board_fixture.h"

#include "engine/ui/Button.h"

#include "game/core/Slide.h"

#include <random>

using namespace tw;
using enum tw::core::EnumDirection;
using boardtest::Rows;
using boardtest::slide;
using boardtest::Stage;

namespace {

class History : public Stage {
  protected:
    // Undo and redo availability as the game screen's buttons show it.
    std::pair<bool, bool> buttons() const {
        auto* undo = dynamic_cast<ui::Button*>(gameRoot->getChildByPath("footer/btn_undo"));
        auto* redo = dynamic_cast<ui::Button*>(gameRoot->getChildByPath("footer/btn_undonext"));
        EXPECT_EQ(undo->isBright(), undo->isTouchEnabled());
        EXPECT_EQ(redo->isBright(), redo->isTouchEnabled());
        return {undo->isBright(), redo->isBright()};
    }
    using Avail = std::pair<bool, bool>;
};

// Two movable pieces in row 1 with gaps beside them; nothing here ever joins the track.
const Rows kRow = {"S0* G1* B0* B0*", "T0 .. C0 ..", "B0* B0* B0* B0*", "B0* B0* B0* B0*"};

TEST_F(History, UndoAndRedoOfTheFirstSlide) {
    TileMatrix* board = makeBoard(kRow);
    ASSERT_NE(board, nullptr);
    TileSprite* straight = board->getTile(0, 1);
    slide(board, 0, 1, DirRight);
    EXPECT_EQ(buttons(), Avail(true, false));
    board->UndoMove();
    EXPECT_EQ(board->getTile(0, 1), straight);
    EXPECT_EQ(board->getTile(1, 1), nullptr);
    EXPECT_EQ(straight->getPosition(), board->getPosByIndex(0, 1));
    EXPECT_EQ(straight->getIndexI(), 0);
    EXPECT_EQ(buttons(), Avail(false, true));
    board->RedoMove();
    EXPECT_EQ(board->getTile(1, 1), straight);
    EXPECT_EQ(board->getTile(0, 1), nullptr);
    EXPECT_EQ(straight->getPosition(), board->getPosByIndex(1, 1));
    EXPECT_EQ(buttons(), Avail(true, false));
    // Undo and redo are heard but never counted.
    EXPECT_EQ(game->getMoveNum(), 1);
    EXPECT_EQ(effectCount("slide.mp3"), 3);
    // With nothing to redo, or later nothing to undo, the calls change nothing.
    board->RedoMove();
    EXPECT_EQ(board->getMoveCursor(), 0);
    board->UndoMove();
    board->UndoMove();
    EXPECT_EQ(board->getMoveCursor(), -1);
    EXPECT_EQ(board->getTile(0, 1), straight);
    EXPECT_EQ(effectCount("slide.mp3"), 4);
}

TEST_F(History, ANewSlideAfterUndoDiscardsTheRedoTail) {
    TileMatrix* board = makeBoard(kRow);
    ASSERT_NE(board, nullptr);
    TileSprite* straight = board->getTile(0, 1);
    TileSprite* curve = board->getTile(2, 1);
    slide(board, 0, 1, DirRight); // straight to (1, 1)
    EXPECT_EQ(buttons(), Avail(true, false));
    slide(board, 2, 1, DirRight); // curve to (3, 1)
    EXPECT_EQ(buttons(), Avail(true, false));
    slide(board, 1, 1, DirRight); // straight to (2, 1)
    EXPECT_EQ(buttons(), Avail(true, false));
    board->UndoMove();
    EXPECT_EQ(buttons(), Avail(true, true));
    board->UndoMove();
    EXPECT_EQ(buttons(), Avail(true, true));
    EXPECT_EQ(board->getTile(2, 1), curve);
    EXPECT_EQ(board->getTile(1, 1), straight);

    slide(board, 1, 1, DirLeft); // straight back to (0, 1)
    EXPECT_EQ(buttons(), Avail(true, false));
    ASSERT_EQ(board->getMoves().size(), 2u);
    EXPECT_EQ(board->getMoveCursor(), 1);
    EXPECT_EQ(board->getMoves()[0]->to, Vec2(1, 1));
    EXPECT_EQ(board->getMoves()[1]->tile, straight);
    EXPECT_EQ(board->getMoves()[1]->from, Vec2(1, 1));
    EXPECT_EQ(board->getMoves()[1]->to, Vec2(0, 1));
    EXPECT_EQ(game->getMoveNum(), 4);
    // Walking the whole history back restores the level as it was built.
    board->UndoMove();
    board->UndoMove();
    EXPECT_EQ(buttons(), Avail(false, true));
    EXPECT_EQ(board->getTile(0, 1), straight);
    EXPECT_EQ(board->getTile(2, 1), curve);
    EXPECT_EQ(board->getTile(1, 1), nullptr);
}

TEST_F(History, RestoringAJoinedTrackNeverStartsTheBall) {
    // Built joined: start, straight, goal along row 0. The board only checks after a slide.
    TileMatrix* board =
        makeBoard({"S0* T0 G2* B0*", "B0* .. B0* B0*", "B0* B0* B0* B0*", "B0* B0* B0* B0*"});
    ASSERT_NE(board, nullptr);
    const Vec2 ballHome = board->getBall()->getPosition();
    slide(board, 1, 0, DirDown);
    EXPECT_FALSE(board->isTrackComplete());
    board->UndoMove();
    frames(60);
    board->RedoMove();
    board->UndoMove();
    frames(60);
    EXPECT_EQ(board->getBall()->getPosition(), ballHome);
    EXPECT_EQ(board->getBallStep(), 0);
    EXPECT_FALSE(logged("LEVEL PASS!!!!"));
    EXPECT_FALSE(logged("On Ball To Goal!!!"));
    EXPECT_EQ(game->getStarNum(), 0);
    EXPECT_EQ(game->getMoveNum(), 1);
}

} // namespace

namespace {

// Many slides, undos and redos in a random order: after each, the sprites show the history's
// arrangement and every move record names the tile, the cells and the slide the history holds.
TEST_F(History, SpritesAndRecordsFollowTheHistoryThroughAnyOrder) {
    using namespace tw::core;
    // Start and goal far apart and facing away, so no arrangement joins the track.
    TileMatrix* board = makeBoard({"S2* T0 .. B0", "C1 .. T1 ..", ".. B1 .. C3", "B0 .. T0 G0*"});
    ASSERT_NE(board, nullptr);
    std::mt19937 rng(7);
    int slides = 0;
    for (int k = 0; k < 400; ++k) {
        const int what = int(rng() % 4);
        if (what == 0) {
            board->UndoMove();
        } else if (what == 1) {
            board->RedoMove();
        } else {
            std::vector<Slide> legal;
            for (int cell = 0; cell < kCellCount; ++cell)
                for (EnumDirection d : kDirections)
                    if (canSlide(board->getBoard(), cell, d)) legal.push_back({cell, d});
            ASSERT_FALSE(legal.empty());
            const Slide s = legal[rng() % legal.size()];
            ASSERT_TRUE(board->slideTile(cellColumn(s.cell), cellRow(s.cell), s.dir)) << k;
            ++slides;
        }
        ASSERT_FALSE(board->isTrackComplete());
        const tw::core::History& h = board->getHistory();
        ASSERT_EQ(int(board->getMoves().size()), h.moveCount()) << k;
        ASSERT_EQ(board->getMoveCursor(), h.lastApplied()) << k;
        for (int cell = 0; cell < kCellCount; ++cell) {
            const TileSprite* t = board->getTile(cellColumn(cell), cellRow(cell));
            const Cell& c = board->getBoard().cells[size_t(cell)];
            ASSERT_EQ(t != nullptr, c.kind != TileNone) << k << " cell " << cell;
            if (t) {
                ASSERT_EQ(t->getCell(), c) << k;
                ASSERT_EQ(cellNumber(t->getIndexI(), t->getIndexJ()), cell) << k;
                ASSERT_EQ(t->getPosition(), board->getPosByIndex(cellColumn(cell), cellRow(cell)));
            }
        }
        for (int m = 0; m < h.moveCount(); ++m) {
            const AMove* move = board->getMoves().at(size_t(m));
            const Slide& s = h.slideAt(m);
            ASSERT_EQ(move->from, Vec2(float(cellColumn(s.cell)), float(cellRow(s.cell)))) << k;
            ASSERT_EQ(move->to, Vec2(float(cellColumn(s.target())), float(cellRow(s.target()))));
            // The record's tile stands where the move leaves it while the move is applied.
            if (m == h.lastApplied()) {
                ASSERT_EQ(move->tile, board->getTile(cellColumn(s.target()), cellRow(s.target())));
            }
        }
    }
    EXPECT_GT(slides, 50);
    EXPECT_EQ(game->getMoveNum(), slides);
}

} // namespace
