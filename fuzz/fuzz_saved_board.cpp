// libFuzzer target: the saved board in progress on any bytes, as the save store hands its
// text back, in the current format or the former one. A refused text has a reason and no
// board; an accepted one is within the format's limits and writes back to the same text. Checked
// against its level (the shipped level file, read once), a play that passes replays slide by slide
// on the level's start, with the track joined at most after its last slide.

#include "game/core/LevelReader.h"
#include "game/core/SavedBoard.h"
#include "game/core/TrackRules.h"
#include "game/core/World.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}

const std::vector<tw::core::LevelSlot>& levels() {
    static const std::vector<tw::core::LevelSlot> read =
        tw::core::readLevelFile(TW_ASSETS_DIR "/lv.json").levels;
    return read;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tw::core;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SavedBoardRead read = readSavedBoard(text);
    if (!read.board) {
        check(read.refused() == !text.empty());
        return 0;
    }
    const SavedBoard& b = *read.board;
    check(!read.refused());
    check(b.levelId >= 1 && b.levelId <= kLevelCount);
    check(b.slides.size() <= kMaxSavedSlides && b.starCells.size() <= size_t(kMaxSavedStars));
    check(b.applied >= 0 && size_t(b.applied) <= b.slides.size());
    check(size_t(b.moveCount) >= b.slides.size() && b.moveCount <= kMaxSavedMoves);
    check(b.format == 1 || b.format == kSavedBoardFormat);
    check(b.format == kSavedBoardFormat || !b.followsNextSlide); // B1 has no mark to follow
    check(writeSavedBoard(b) == text);

    if (size_t(b.levelId) > levels().size()) return 0;
    const Board& start = levels()[size_t(b.levelId - 1)].record.board;
    if (!checkSavedBoard(b, start).empty()) return 0;
    Board board = start;
    for (size_t k = 0; k < b.slides.size(); ++k) {
        const auto next = slide(board, b.slides[k].cell, b.slides[k].dir);
        check(next.has_value());
        board = *next;
        check(!walkSteps(board, nullptr) ||
              (k + 1 == b.slides.size() && size_t(b.applied) == b.slides.size()));
    }
    return 0;
}
