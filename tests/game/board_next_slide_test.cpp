// The bought hint's mark of the best next slide: it follows every slide, undo and redo of the
// play, ends with it, and the boards one slide away are searched ahead in the frames after.
#include "board_fixture.h"

#include "game/board/NextSlideMark.h"
#include "game/core/search/NextSlide.h"

using namespace tw;
using namespace tw::core;
using boardtest::Rows;
using boardtest::slide;
using boardtest::Stage;

namespace {

// The straight at (1, 1) joins the track by sliding up; the curve at (2, 2) only wanders.
const Rows kRows = {"S0* .. G2* B0*", "B0* T0 .. B0*", "B0* .. C1 ..", "B0* B0* B0* .."};
const std::vector<pathConfig> kRoute = {{0, 0, 2, 0}, {1, 0, 4, 0}, {2, 0, 3, 2}};

struct Marked {
    int i, j;
    EnumDirection d;
    int remaining;
};

void expectMark(const TileMatrix* board, Marked want, const char* what) {
    const NextSlideMark* mark = board->getNextSlideMark();
    ASSERT_NE(mark, nullptr) << what << ": " << describe(bestNextSlide(board->getBoard()).outcome);
    EXPECT_EQ(mark->getCell(), cellNumber(want.i, want.j)) << what;
    EXPECT_EQ(mark->getDirection(), want.d) << what;
    EXPECT_EQ(mark->getRemaining(), want.remaining) << what;
    // The solver's own answer for the board shown.
    const NextSlide next = bestNextSlide(board->getBoard());
    EXPECT_EQ(next.slide, (Slide{mark->getCell(), mark->getDirection()})) << what;
    EXPECT_EQ(next.remaining, mark->getRemaining()) << what;
}

TEST_F(Stage, NoMarkUntilTheHintAsksForIt) {
    TileMatrix* board = makeBoard(kRows, kRoute);
    ASSERT_NE(board, nullptr);
    const size_t bare = board->getChildrenCount();
    EXPECT_EQ(board->getNextSlideMark(), nullptr);
    EXPECT_FALSE(board->isFollowingNextSlide());
    slide(board, 2, 2, DirRight);
    EXPECT_EQ(board->getNextSlideMark(), nullptr);
    EXPECT_EQ(board->getChildrenCount(), bare);
    board->UndoMove();

    board->followNextSlide();
    EXPECT_TRUE(board->isFollowingNextSlide());
    expectMark(board, {1, 1, DirUp, 1}, "the level's board");
    const NextSlideMark* mark = board->getNextSlideMark();
    EXPECT_EQ(mark->getParent(), board);
    EXPECT_EQ(mark->getLocalZOrder(), 4); // over the guide (3), under the ball (5)
    // On the tile's leading half, the arrow turned toward the empty cell.
    EXPECT_EQ(mark->getPosition(), board->getPosByIndex(1, 1) + Vec2(0, NextSlideMark::kLead));
    EXPECT_FLOAT_EQ(mark->getArrow()->getRotation(), -90.0f);
}

TEST_F(Stage, TheMarkFollowsSlidesUndoAndRedo) {
    TileMatrix* board = makeBoard(kRows, kRoute);
    ASSERT_NE(board, nullptr);
    board->followNextSlide();
    struct Step {
        const char* what;
        std::function<void()> act;
        Marked mark;
    };
    const Step steps[] = {
        {"the straight slides down", [&] { slide(board, 1, 1, DirDown); }, {1, 2, DirUp, 2}},
        {"undo", [&] { board->UndoMove(); }, {1, 1, DirUp, 1}},
        {"redo", [&] { board->RedoMove(); }, {1, 2, DirUp, 2}},
        {"the curve wanders off", [&] { slide(board, 2, 2, DirRight); }, {1, 2, DirUp, 2}},
        {"it goes up again", [&] { slide(board, 1, 2, DirUp); }, {1, 1, DirUp, 1}},
    };
    for (const Step& s : steps) {
        s.act();
        expectMark(board, s.mark, s.what); // at once, with no frame run
        frames(1);
    }
    // The joining slide ends the mark with the play.
    slide(board, 1, 1, DirUp);
    ASSERT_TRUE(board->isTrackComplete());
    EXPECT_EQ(board->getNextSlideMark(), nullptr);
    EXPECT_FALSE(board->isFollowingNextSlide());
    EXPECT_EQ(board->getChildByName("next_slide"), nullptr);
}

TEST_F(Stage, TheGuideGoesAtTheNextSlideTheMarkStays) {
    TileMatrix* board = makeBoard(kRows, kRoute);
    ASSERT_NE(board, nullptr);
    board->showGuideTiles();
    board->followNextSlide();
    slide(board, 2, 2, DirRight);
    EXPECT_FALSE(board->isShowedGuide());
    expectMark(board, {1, 1, DirUp, 1}, "after the slide");
}

TEST_F(Stage, DroppingTheMarkEndsItUntilAskedAgain) {
    TileMatrix* board = makeBoard(kRows, kRoute);
    ASSERT_NE(board, nullptr);
    const size_t bare = board->getChildrenCount();
    board->followNextSlide();
    board->dropNextSlideMark();
    EXPECT_EQ(board->getNextSlideMark(), nullptr);
    EXPECT_EQ(board->getChildrenCount(), bare);
    slide(board, 1, 1, DirDown);
    board->UndoMove();
    EXPECT_EQ(board->getNextSlideMark(), nullptr);
    board->followNextSlide();
    expectMark(board, {1, 1, DirUp, 1}, "asked again");
}

TEST_F(Stage, TheBoardsOneSlideAwayAreSearchedAheadOnePerFrame) {
    TileMatrix* board = makeBoard(kRows, kRoute);
    ASSERT_NE(board, nullptr);
    board->followNextSlide();
    const NextSlideMemo& memo = board->getNextSlideMemo();
    EXPECT_EQ(memo.searches(), 1); // the board shown, at once
    int ahead = 0;
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections)
            ahead += canSlide(board->getBoard(), cell, d) ? 1 : 0;
    ASSERT_GT(ahead, 1);
    frames(1);
    EXPECT_EQ(memo.searches(), 2); // one per frame, so no frame holds them all
    frames(ahead + 2);
    EXPECT_EQ(memo.searches(), 1 + ahead); // then nothing more
    // Whichever slide comes next, its answer is waiting: no search in the slide's frame.
    slide(board, 2, 2, DirRight);
    EXPECT_EQ(memo.searches(), 1 + ahead);
    expectMark(board, {1, 1, DirUp, 1}, "an answer searched ahead");
}

} // namespace
