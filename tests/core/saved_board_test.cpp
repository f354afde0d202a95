// The saved board in progress: its text, and the check of a saved play against its level.
#include "../support/ShippedLevels.h"

#include "game/core/SavedBoard.h"
#include "game/core/TrackRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw::core;

namespace {

// Level 181 (world 3, level 1): twelve slides by its solution, room for three stars.
constexpr int kLevel = 181;

struct Play {
    Board start;
    std::vector<Slide> solution;
    std::vector<int> starCells;
};

Play level181() {
    const std::vector<LevelRecord> levels = tw::test::shippedLevels();
    Play p;
    if (levels.size() < size_t(kLevel)) return p;
    const LevelRecord& r = levels[size_t(kLevel - 1)];
    p.start = r.board;
    for (const SolutionSlide& s : r.slides)
        p.solution.push_back({cellNumber(s.x, s.y), EnumDirection(s.dir)});
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int kind = r.board.cells[size_t(cell)].kind;
        if (kind == TileStraight || kind == TileCurve) p.starCells.push_back(cell);
    }
    p.starCells.resize(3);
    return p;
}

SavedBoard partway(const Play& p, size_t slides, int applied) {
    SavedBoard b;
    b.levelId = kLevel;
    b.slides.assign(p.solution.begin(), p.solution.begin() + long(slides));
    b.moveCount = int(slides) + 2; // two more slides were made and undone on the way
    b.starCells = p.starCells;
    b.applied = applied;
    return b;
}

TEST(SavedBoard, WritesOneLineThatReadsBackTheSameBoard) {
    const Play p = level181();
    ASSERT_EQ(p.solution.size(), 12u);
    for (size_t n : {size_t(0), size_t(1), size_t(5), p.solution.size()}) {
        for (int applied : {0, int(n) / 2, int(n)}) {
            SavedBoard b = partway(p, n, applied);
            b.guideShown = n == 5;
            b.followsNextSlide = n == 5 || applied == 1; // the guide cleared, the mark on
            const std::string text = writeSavedBoard(b);
            EXPECT_EQ(text.find('\n'), std::string::npos);
            const SavedBoardRead read = readSavedBoard(text);
            ASSERT_FALSE(read.refused()) << text << ": " << read.message;
            ASSERT_TRUE(read.board.has_value()) << text;
            EXPECT_EQ(*read.board, b) << text;
            EXPECT_EQ(writeSavedBoard(*read.board), text);
        }
    }
    // Compact: the version, seven small fields and one character a slide.
    EXPECT_EQ(
        writeSavedBoard(partway(p, 0, 0)), "B2 181 2 " + [&] {
            std::string hex;
            for (int c : p.starCells)
                hex += "0123456789abcdef"[c];
            return hex;
        }() + " 0 0 0 .");
    // A level without room for stars, nothing played.
    SavedBoard bare;
    bare.levelId = 7;
    EXPECT_EQ(writeSavedBoard(bare), "B2 7 0 . 0 0 0 .");
    EXPECT_EQ(*readSavedBoard("B2 7 0 . 0 0 0 .").board, bare);
}

// A store written before the mark was kept holds B1 lines: each reads as it did, its mark not
// following, and writes back as the same line until the mark follows.
TEST(SavedBoard, LinesOfTheFormerFormatStillRead) {
    struct Case {
        const char* b1;
        const char* b2; // the same board as the game now writes it
    };
    const Case cases[] = {
        {"B1 7 0 . 0 0 .", "B2 7 0 . 0 0 0 ."},
        {"B1 181 4 35a 0 3 dtrZ", "B2 181 4 35a 0 0 3 dtrZ"},
        {"B1 181 9 35a 1 4 dtrZ", "B2 181 9 35a 1 0 4 dtrZ"},
    };
    for (const Case& c : cases) {
        const SavedBoardRead old = readSavedBoard(c.b1);
        ASSERT_FALSE(old.refused()) << c.b1 << ": " << old.message;
        ASSERT_TRUE(old.board.has_value()) << c.b1;
        EXPECT_EQ(old.board->format, 1);
        EXPECT_FALSE(old.board->followsNextSlide) << c.b1;
        EXPECT_EQ(writeSavedBoard(*old.board), c.b1);
        SavedBoard now = *old.board;
        now.format = kSavedBoardFormat;
        EXPECT_EQ(writeSavedBoard(now), c.b2);
        EXPECT_EQ(*readSavedBoard(c.b2).board, now) << c.b2;
        // Once its mark follows, only the new format can say so.
        SavedBoard followed = *old.board;
        followed.followsNextSlide = true;
        const std::string text = writeSavedBoard(followed);
        EXPECT_EQ(text.substr(0, 3), "B2 ") << text;
        EXPECT_TRUE(readSavedBoard(text).board->followsNextSlide) << text;
    }
    const SavedBoardRead guided = readSavedBoard("B1 181 9 35a 1 4 dtrZ");
    EXPECT_TRUE(guided.board->guideShown);
    EXPECT_EQ(guided.board->applied, 4);
    EXPECT_EQ(guided.board->slides.size(), 4u);
}

TEST(SavedBoard, EmptyTextIsNoBoardAndNoFault) {
    const SavedBoardRead read = readSavedBoard("");
    EXPECT_FALSE(read.board.has_value());
    EXPECT_FALSE(read.refused());
}

TEST(SavedBoard, DamagedTextIsRefusedWithAReason) {
    const char* const damaged[] = {
        "garbage",
        "B1 181 4 35a 0 3 dtrZ\n",       // a line end after the last field
        "B1  181 4 35a 0 3 dtrZ",        // two spaces
        "B1 181 4 35a 0 3 dtrZ extra",   // eight fields
        "B2 181 4 35a 0 3 dtrZ",         // the mark's field missing
        "B3 181 4 35a 0 0 3 dtrZ",       // a later format
        "B1 181 4 35a 0 0 3 dtrZ",       // a mark field in the former format
        "B2 181 4 35a 0 2 3 dtrZ",       // mark flag
        "B2 181 4 35a 0 01 3 dtrZ",      // and its leading zero
        "B2 181 4 35a 0 1 5 dtrZ",       // the cursor past the end, in the new format
        "B2 181 4 35a 0 1 3 dtrZ 1",     // nine fields
        "B2 181 4 35a 0 1 3  dtrZ",      // two spaces, in the new format
        "B1 0 4 35a 0 3 dtrZ",           // level out of range, below
        "B1 351 4 35a 0 3 dtrZ",         // and above
        "B1 99999999999 4 35a 0 3 dtrZ", // a number longer than any
        "B1 0181 4 35a 0 3 dtrZ",        // a leading zero
        "B1 -5 4 35a 0 3 dtrZ",          // a sign
        "B1 181 3 35a 0 3 dtrZ",         // the counter below the slides recorded
        "B1 181 4 355 0 3 dtrZ",         // a star twice
        "B1 181 4 35ab 0 3 dtrZ",        // four stars
        "B1 181 4 35G 0 3 dtrZ",         // not a cell
        "B1 181 4 35a 2 3 dtrZ",         // guide flag
        "B1 181 4 35a 0 5 dtrZ",         // the cursor past the end
        "B1 181 4 35a 0 3 dt!Z",         // not a slide
        "B1 181 4 35a 0 3 ",             // an empty field
    };
    for (const char* text : damaged) {
        const SavedBoardRead read = readSavedBoard(text);
        EXPECT_TRUE(read.refused()) << text;
        EXPECT_FALSE(read.board.has_value()) << text;
    }
    using namespace std::string_view_literals;
    EXPECT_TRUE(readSavedBoard("B1 181 4 35a 0 3 dt\0Z"sv).refused()); // a zero byte
    const std::string tooLong = "B1 181 20000 . 0 0 " + std::string(kMaxSavedSlides + 1, 'A');
    EXPECT_TRUE(readSavedBoard(tooLong).refused());
}

TEST(SavedBoard, PlayThatCannotHappenOnTheLevelIsNamed) {
    const Play p = level181();
    ASSERT_EQ(p.solution.size(), 12u);
    struct Case {
        const char* what;
        SavedBoard board;
        const char* reason;
    };
    SavedBoard illegal = partway(p, 4, 4);
    for (int cell = 0; cell < kCellCount; ++cell)
        if (p.start.cells[size_t(cell)].kind == TileNone) illegal.slides[0] = {cell, DirDown};
    SavedBoard offGrid = partway(p, 0, 0);
    offGrid.slides = {{0, DirLeft}};
    offGrid.applied = 1;
    offGrid.moveCount = 1;
    SavedBoard joinedUndone = partway(p, 12, 11);
    SavedBoard joinedThenMore = partway(p, 12, 12);
    joinedThenMore.slides.push_back(p.solution[11]);
    joinedThenMore.moveCount += 1;
    SavedBoard fewStars = partway(p, 3, 3);
    fewStars.starCells.pop_back();
    SavedBoard starOnStart = partway(p, 3, 3);
    for (int cell = 0; cell < kCellCount; ++cell)
        if (p.start.cells[size_t(cell)].kind == TileStart) starOnStart.starCells[0] = cell;
    const Case cases[] = {
        {"a slide of an empty cell", illegal, "slide 1 is refused"},
        {"a slide off the grid", offGrid, "slide 1 is refused"},
        {"the joining slide undone", joinedUndone, "the last slide is undone"},
        {"slides after the joining one", joinedThenMore, "joins the track, yet more follow"},
        {"two stars where three are drawn", fewStars, "2 stars where the level draws 3"},
        {"a star on the start tile", starOnStart, "carries none"},
    };
    for (const Case& c : cases) {
        const std::string why = checkSavedBoard(c.board, p.start);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // The plays a player can leave behind pass: part-way with a redo tail, and the whole
    // solution, joined, with the ball to run.
    EXPECT_EQ(checkSavedBoard(partway(p, 7, 3), p.start), "");
    EXPECT_EQ(checkSavedBoard(partway(p, 12, 12), p.start), "");
    EXPECT_EQ(checkSavedBoard(partway(p, 0, 0), p.start), "");
}

} // namespace
