/*
 * Converts a core board to its packed word and back, with the fixed flags in a second word that
 * uses the lowest bit of each cell's nibble.
 */
#include "game/core/search/TrackBoard.h"

namespace tw::core::packed {

TrackRules TrackRules::fromBoard(uint64_t board, uint64_t fixedBits) {
    TrackRules r;
    r.fixedBits = fixedBits & kNibbleLsb;
    // A loose start leaves startCell at -1, which makes walk look for the start on each board.
    for (int c = 0; c < kCellCount; ++c)
        if (isStartClass(nibble(board, c)) && (r.fixedBits >> (c * 4) & 1)) r.startCell = c;
    return r;
}

TrackRules TrackRules::of(const Board& board) {
    return fromBoard(pack(board), packFixed(board));
}

uint64_t pack(const Board& board) {
    uint64_t s = 0;
    // A straight with opening 1 in cell 2 becomes class 11 in bits 8 to 11.
    for (int c = 0; c < kCellCount; ++c)
        s = withNibble(s, c, tileClass(board.cells[c].kind, board.cells[c].opening));
    return s;
}

uint64_t packFixed(const Board& board) {
    uint64_t f = 0;
    for (int c = 0; c < kCellCount; ++c)
        if (board.cells[c].fixed && board.cells[c].kind != TileNone) f |= uint64_t(1) << (c * 4);
    return f;
}

Board unpack(uint64_t word, uint64_t fixedBits) {
    Board b;
    for (int c = 0; c < kCellCount; ++c) {
        Cell& cell = b.cells[c];
        classCodes(nibble(word, c), cell.kind, cell.opening);
        cell.fixed = cell.kind != TileNone && (fixedBits >> (c * 4) & 1);
    }
    return b;
}

} // namespace tw::core::packed
