// Sliding tiles with the finger, and the move history behind undo and redo.
#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/Slide.h"
#include "game/services/SoundManager.h"

#include <cmath>

using namespace tw;
using namespace tw::core;

namespace {
// How far a tile must be dragged from its cell centre before the slide commits.
constexpr float kCommitDistance = 40.0f;

void playSlide() {
    SoundManager::getInstance()->playSound("slide.mp3");
}
} // namespace

void TileMatrix::placeTile(TileSprite* tile, int i, int j) {
    tile->setPosition(getPosByIndex(i, j));
    tiles[i][j] = tile;
    tile->setIndex_ij(i, j);
}

void TileMatrix::onTouchBegin(const Vec2& p) {
    // A touch whose end never arrived must not leave its tile hanging off its cell.
    onTouchLost();
    if (trackComplete) return;
    touchedTile = getTileByTouch(p);
    if (touchedTile) lastTouch = p;
}

void TileMatrix::onTouchMove(const Vec2& p) {
    if (!touchedTile || touchedTile->isTileFix() || trackComplete) return;
    // In the board's own units: a board drawn larger moves its tile with the finger, not ahead
    // of it. dx > 0: the finger went left; dy > 0: it went down.
    touchDelta = convertToNodeSpace(lastTouch) - convertToNodeSpace(p);
    const float dx = touchDelta.x, dy = touchDelta.y;
    const int i = touchedTile->getIndexI(), j = touchedTile->getIndexJ();
    TileSprite* tile = touchedTile;
    // Only the dominant axis of this one event counts, and only where the slide rule lets
    // the tile go; the other way along that axis is not tried. The tile follows the finger
    // one to one along that axis.
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    const EnumDirection d = horizontal ? (dx > 0 ? DirLeft : DirRight) : (dy > 0 ? DirDown : DirUp);
    if (canSlide(i, j, d)) {
        if (horizontal)
            tile->setPositionX(tile->getPositionX() - dx);
        else
            tile->setPositionY(tile->getPositionY() - dy);
        adjustMatrix(d);
    }
    lastTouch = p;
}

void TileMatrix::onTouchEnd(const Vec2&) {
    onTouchLost();
}

void TileMatrix::onTouchLost() {
    if (touchedTile && !touchedTile->isTileFix())
        touchedTile->setPosition(getPosByIndex(touchedTile->getIndexI(), touchedTile->getIndexJ()));
    // Letting go here means a later touch that began off the board never drags this tile.
    touchedTile = nullptr;
}

void TileMatrix::adjustMatrix(EnumDirection d) {
    if (!touchedTile || touchedTile->isTileFix() || trackComplete) return;
    TileSprite* tile = touchedTile;
    const int i = tile->getIndexI(), j = tile->getIndexJ();
    const Vec2 home = getPosByIndex(i, j);
    if (home.distance(tile->getPosition()) <= kCommitDistance) return;
    const int from = tw::core::cellNumber(i, j);
    const std::optional<tw::core::Board> next = tw::core::slide(board, from, d);
    if (!next) return; // the drag only ever heads where the rule allows
    const int to = step(from, d);
    const int ti = tw::core::cellColumn(to), tj = tw::core::cellRow(to);
    AMove* move = AMove::create(tile, Vec2(float(i), float(j)), Vec2(float(ti), float(tj)));
    if (!move) return;

    clearGuide();
    if (gameLayer) gameLayer->addMoves();
    // A new slide after undo forgets the undone ones, in the records and in the boards alike.
    moves.eraseFrom(size_t(moveCursor + 1));
    moves.pushBack(move);
    history.push({from, d}, *next);
    board = *next;
    moveCursor = history.lastApplied();
    UpdateUndoRedoButton();
    playSlide();
    placeTile(tile, ti, tj);
    tiles[i][j] = nullptr;
    touchedTile = nullptr; // the rest of this touch moves nothing

    if (CheckComplete()) {
        // From here the ball owns the board: its route must not change under it.
        trackComplete = true;
        log("LEVEL PASS!!!!");
        moveBall();
    }
}

bool TileMatrix::slideTile(int i, int j, EnumDirection d) {
    if (trackComplete || !tw::core::onGrid(i, j) || !canSlide(i, j, d)) return false;
    onTouchLost(); // a finger's tile goes home first: one tile moves at a time
    TileSprite* tile = tiles[i][j];
    const int to = step(cellNumber(i, j), d);
    if (!tile || to == kNoCell) return false;
    const int ti = cellColumn(to), tj = cellRow(to);
    touchedTile = tile;
    tile->setPosition(getPosByIndex(ti, tj));
    adjustMatrix(d);
    if (tiles[ti][tj] == tile) return true;
    onTouchLost(); // not committed: the tile goes home
    return false;
}

// The record of the move names the tile and its two cells; the history gives the board the
// rules see afterwards.
void TileMatrix::UndoMove() {
    if (trackComplete || !history.canUndo()) return;
    AMove* m = moves[size_t(moveCursor)];
    const int fi = int(m->from.x), fj = int(m->from.y);
    const int ti = int(m->to.x), tj = int(m->to.y);
    placeTile(m->tile, fi, fj);
    tiles[ti][tj] = nullptr;
    board = history.undo();
    playSlide();
    moveCursor = history.lastApplied();
    UpdateUndoRedoButton();
}

void TileMatrix::RedoMove() {
    if (trackComplete || !history.canRedo()) return;
    board = history.redo();
    moveCursor = history.lastApplied();
    AMove* m = moves[size_t(moveCursor)];
    const int fi = int(m->from.x), fj = int(m->from.y);
    const int ti = int(m->to.x), tj = int(m->to.y);
    playSlide();
    placeTile(m->tile, ti, tj);
    tiles[fi][fj] = nullptr;
    UpdateUndoRedoButton();
}

void TileMatrix::UpdateUndoRedoButton() {
    if (!gameLayer) return;
    gameLayer->UpdateUndoButton(history.canUndo());
    gameLayer->UpdateRedoButton(history.canRedo());
}
