// Slides the rule refuses: nothing moves, but the owner hears of a plain try, so the player
// learns why the tile stayed.
#include "game/board/TileMatrix.h"

using namespace tw;
using namespace tw::core;

void TileMatrix::noteRefusedDrag(const Vec2& p) {
    // A touch on a fixed tile is ignored altogether: it was never a try to slide it.
    if (!touchedTile || touchedTile->isTileFix() || trackComplete) return;
    const int i = touchedTile->getIndexI(), j = touchedTile->getIndexJ();
    const auto refused = refusedDrag.refused(convertToNodeSpace(p),
                                             [&](EnumDirection d) { return canSlide(i, j, d); });
    if (refused) reportRefused(i, j, *refused);
}

void TileMatrix::reportRefused(int i, int j, EnumDirection d) {
    if (trackComplete || !onGrid(i, j) || !tiles[i][j] || !gameLayer) return;
    gameLayer->slideRefused(cellNumber(i, j), d);
}
