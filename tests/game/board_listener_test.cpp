// The board reports to any owner through its listener, and keeps the rules' board value in
// step with its sprites through slides, undo and redo.
#include "board_fixture.h"

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::Stage;

namespace {

class Recorder : public BoardListener {
  public:
    void addMoves() override { calls += "move "; }
    void UpdateUndoButton(bool on) override { calls += on ? "undo+ " : "undo- "; }
    void UpdateRedoButton(bool on) override { calls += on ? "redo+ " : "redo- "; }
    void addStar() override { calls += "star "; }
    void gameCompleted() override { calls += "done "; }
    void boardSound(BoardSound sound) override {
        calls += sound == BoardSound::Slide ? "slide-sound " : "goal-sound ";
    }
    std::string calls;
};

// What the sprites show, as the rules would see it.
tw::core::Board shown(const TileMatrix* board) {
    tw::core::Board b;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (const TileSprite* t = board->getTile(cellColumn(cell), cellRow(cell)))
            b.cells[size_t(cell)] = t->getCell();
    return b;
}

// The track needs the straight at (1,1) moved up; the curve at (2,2) only wanders. With two
// track tiles both carry a star.
const Rows kRows = {"S0* .. G2* B0*", "B0* T0 .. B0*", "B0* .. C1 ..", "B0* B0* B0* .."};

class BoardListenerTest : public Stage {
  protected:
    TileMatrix* board = nullptr;
    Recorder owner;
    void build() {
        board = TileMatrix::create(&owner, boardtest::cellsFromRows(kRows), {});
        ASSERT_NE(board, nullptr);
        board->setPosition(Vec2(96, 904));
        scene->addChild(board);
    }
};

TEST_F(BoardListenerTest, ReportsReachAPlainOwnerAndTheBoardValueFollowsTheSprites) {
    build();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* calls;
        int cursor;
    };
    const Step steps[] = {
        {"curve right", [&] { boardtest::slide(board, 2, 2, DirRight); },
         "move undo+ redo- slide-sound ", 0},
        {"curve down", [&] { boardtest::slide(board, 3, 2, DirDown); },
         "move undo+ redo- slide-sound ", 1},
        {"undo", [&] { board->UndoMove(); }, "slide-sound undo+ redo+ ", 0},
        {"undo", [&] { board->UndoMove(); }, "slide-sound undo- redo+ ", -1},
        {"nothing left to undo", [&] { board->UndoMove(); }, "", -1},
        {"redo", [&] { board->RedoMove(); }, "slide-sound undo+ redo+ ", 0},
        {"a new slide drops the redo", [&] { boardtest::slide(board, 3, 2, DirLeft); },
         "move undo+ redo- slide-sound ", 1},
    };
    for (const Step& s : steps) {
        owner.calls.clear();
        s.act();
        EXPECT_EQ(owner.calls, s.calls) << s.what;
        EXPECT_EQ(board->getMoveCursor(), s.cursor) << s.what;
        EXPECT_EQ(board->getBoard(), shown(board)) << s.what;
        EXPECT_EQ(board->getHistory().current(), board->getBoard()) << s.what;
        EXPECT_EQ(board->getHistory().moveCount(), int(board->getMoves().size())) << s.what;
    }
    // The slide that joins the track starts the ball; its finish reaches the owner.
    owner.calls.clear();
    boardtest::slide(board, 1, 1, DirUp);
    EXPECT_TRUE(board->isTrackComplete());
    frames(60);
    EXPECT_EQ(owner.calls, "move undo+ redo- slide-sound star goal-sound done ");
}

} // namespace
