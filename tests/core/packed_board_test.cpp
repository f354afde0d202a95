// The searches run on packed words (game/core/search); the game plays core Boards. On every
// board of every shipped level's solution, and for every tile class in every cell, the two
// forms must say the same: the same board back, the same slides to the same boards, the same
// verdict of the walk.
#include "game/core/LevelReader.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"
#include "game/core/search/Packed.h"
#include "game/core/search/TrackBoard.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace tw::core;

namespace {

// The codes the packed form keeps: a blank's code only picks its picture, so it reads back 0.
Board behaviour(Board b) {
    for (Cell& c : b.cells)
        if (c.kind != TileNone && tileOpenings(c.kind, c.opening).count == 0)
            c = {TileBlank, 0, c.fixed};
    return b;
}

void expectSameForms(const Board& board, const std::string& what) {
    const uint64_t word = packed::pack(board);
    const uint64_t fixed = packed::packFixed(board);
    ASSERT_EQ(packed::unpack(word, fixed), behaviour(board)) << what;
    std::map<std::pair<int, int>, uint64_t> bySlide, byRule;
    packed::forEachSlide(word, fixed, [&](uint64_t next, packed::Slide s) {
        bySlide[{s.cell, s.dir}] = next;
        EXPECT_EQ(packed::applySlide(word, s), next) << what;
    });
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections)
            if (const auto next = slide(board, cell, d)) byRule[{cell, d}] = packed::pack(*next);
    EXPECT_EQ(bySlide, byRule) << what;
    EXPECT_EQ(packed::TrackRules::of(board).isComplete(word), walkTrack(board, nullptr)) << what;
}

TEST(PackedBoard, AgreesWithTheCoreAlongEveryShippedSolution) {
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
    ASSERT_EQ(read.fault, LevelFileFault::None) << describeFault(read);
    int boards = 0, joined = 0;
    for (size_t k = 0; k < read.levels.size(); ++k) {
        Board board = read.levels[k].record.board;
        expectSameForms(board, "level " + std::to_string(k + 1));
        for (const SolutionSlide& s : read.levels[k].record.slides) {
            board = slide(board, cellNumber(s.x, s.y), EnumDirection(s.dir)).value_or(board);
            expectSameForms(board, "level " + std::to_string(k + 1));
            ++boards;
        }
        joined += walkTrack(board, nullptr);
    }
    EXPECT_EQ(joined, int(read.levels.size())); // each solution ends on a joined track
    EXPECT_GT(boards, 5000);
}

TEST(PackedBoard, EveryTileCodeInEveryCellRoundTrips) {
    for (int cell = 0; cell < kCellCount; ++cell)
        for (int kind = -1; kind <= 7; ++kind)
            for (int opening = -1; opening <= 5; ++opening)
                for (bool fixed : {false, true}) {
                    Board board;
                    board.cells[cell] = {kind, opening, fixed};
                    const Board back =
                        packed::unpack(packed::pack(board), packed::packFixed(board));
                    Board want = behaviour(board);
                    if (want.cells[cell].kind == TileNone) want.cells[cell] = {}; // empty: no flags
                    EXPECT_EQ(back, want)
                        << "cell " << cell << " kind " << kind << " code " << opening;
                }
}

} // namespace
