#include "game/core/Slide.h"

namespace tw::core {

SlideRefusal slideRefusal(const Board& board, int cell, int d) {
    if (cell < 0 || cell >= kCellCount) return SlideRefusal::NoSuchCell;
    if (!isDirection(d)) return SlideRefusal::NoSuchDirection;
    const Cell& tile = board.cells[cell];
    if (tile.kind == TileNone) return SlideRefusal::EmptyCell;
    if (tile.fixed) return SlideRefusal::FixedTile;
    const int target = step(cell, EnumDirection(d));
    if (target == kNoCell) return SlideRefusal::OffTheGrid;
    if (board.cells[target].kind != TileNone) return SlideRefusal::OccupiedTarget;
    return SlideRefusal::None;
}

std::optional<Board> slide(const Board& board, int cell, EnumDirection d) {
    if (!canSlide(board, cell, d)) return std::nullopt;
    Board next = board;
    next.cells[step(cell, d)] = board.cells[cell];
    next.cells[cell] = Cell{};
    return next;
}

const char* describe(SlideRefusal refusal) {
    switch (refusal) {
    case SlideRefusal::None:
        return "slide allowed";
    case SlideRefusal::NoSuchCell:
        return "slide from outside the board";
    case SlideRefusal::NoSuchDirection:
        return "slide direction is not 0..3";
    case SlideRefusal::EmptyCell:
        return "slide of an empty cell";
    case SlideRefusal::FixedTile:
        return "slide of a fixed tile";
    case SlideRefusal::OffTheGrid:
        return "slide off the board";
    case SlideRefusal::OccupiedTarget:
        return "slide onto an occupied cell";
    }
    return "slide refused";
}

} // namespace tw::core
