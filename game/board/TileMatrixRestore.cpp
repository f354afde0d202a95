// A saved play brought back onto a freshly built board: its stars, then its slides.
#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"
#include "game/core/Slide.h"

#include <algorithm>

using namespace tw;
using namespace tw::core;

namespace {
constexpr size_t kStarsPerBoard = 3;
}

std::vector<int> TileMatrix::getStarCells() const {
    const size_t stars = std::min(starCandidates.size(), kStarsPerBoard);
    return {starCandidates.begin(), starCandidates.begin() + long(stars)};
}

bool TileMatrix::restoreStars(const std::vector<int>& cells) {
    // Only before the first slide do the cells name the tiles the draw was made on.
    if (history.moveCount() != 0 || trackComplete) return false;
    if (cells.size() != getStarCells().size()) return false;
    for (size_t k = 0; k < cells.size(); ++k) {
        const auto later = cells.begin() + long(k) + 1;
        if (std::find(starCandidates.begin(), starCandidates.end(), cells[k]) ==
                starCandidates.end() ||
            std::find(later, cells.end(), cells[k]) != cells.end())
            return false;
    }
    for (int cell : starCandidates)
        if (TileSprite* tile = tileAt(cell)) tile->removeTileStar();
    // The saved cells first, in their order: the draw as it was made.
    std::vector<int> order = cells;
    for (int cell : starCandidates)
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) order.push_back(cell);
    starCandidates = std::move(order);
    for (int cell : cells)
        if (TileSprite* tile = tileAt(cell)) tile->setTileStars();
    return true;
}

bool TileMatrix::restoreHistory(const std::vector<Slide>& slides, int applied) {
    if (history.moveCount() != 0 || trackComplete) return false;
    if (applied < 0 || applied > int(slides.size())) return false;
    // Checked whole first, so a play refused halfway leaves the board as it was built.
    Board board = getBoard();
    for (size_t k = 0; k < slides.size(); ++k) {
        const std::optional<Board> next = slide(board, slides[k].cell, slides[k].dir);
        const bool joined = next && walkSteps(*next, nullptr);
        if (!next || (joined && (k + 1 < slides.size() || applied != int(slides.size()))))
            return false;
        board = *next;
    }
    for (const Slide& s : slides) {
        history.push(s, *slide(getBoard(), s.cell, s.dir));
        showSlide(s.cell, s.target());
        syncMoves(); // a record's tile is the one standing in its target cell just now
    }
    while (history.lastApplied() + 1 > applied) {
        const Slide undone = history.slideAt(history.lastApplied());
        history.undo();
        showSlide(undone.target(), undone.cell);
    }
    syncMoves();
    UpdateUndoRedoButton();
    if (applied == int(slides.size()) && !slides.empty() && CheckComplete()) {
        // Closed during its ball run: the run goes on from the start, as the commit began it.
        trackComplete = true;
        log("LEVEL PASS!!!!");
        moveBall();
    }
    return true;
}
