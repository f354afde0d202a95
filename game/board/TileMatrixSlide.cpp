// Sliding tiles with the finger, and the move history behind undo and redo.
#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/core/Slide.h"

#include <cmath>

using namespace tw;
using namespace tw::core;

namespace {
// How far a tile must be dragged from its cell centre before the slide commits.
constexpr float kCommitDistance = 40.0f;

Vec2 cellPoint(int cell) {
    return Vec2(float(cellColumn(cell)), float(cellRow(cell)));
}
} // namespace

void TileMatrix::onTouchBegin(const Vec2& p) {
    // A touch whose end never arrived must not leave its tile hanging off its cell.
    onTouchLost();
    if (trackComplete) return;
    touchedTile = getTileByTouch(p);
    if (touchedTile) lastTouch = p;
    if (touchedTile) refusedDrag.begin(convertToNodeSpace(p));
}

void TileMatrix::onTouchMove(const Vec2& p) {
    noteRefusedDrag(p);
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
    refusedDrag.end();
}

void TileMatrix::adjustMatrix(EnumDirection d) {
    if (!touchedTile || touchedTile->isTileFix() || trackComplete) return;
    TileSprite* tile = touchedTile;
    const int i = tile->getIndexI(), j = tile->getIndexJ();
    if (getPosByIndex(i, j).distance(tile->getPosition()) <= kCommitDistance) return;
    const Slide move{cellNumber(i, j), d};
    const std::optional<tw::core::Board> next = tw::core::slide(getBoard(), move.cell, d);
    if (!next) return; // the drag only ever heads where the rule allows

    clearGuide();
    {
        // The slide's count and the kept board reach the disk together, in one flush.
        tw::UserDefault::Batch oneWrite;
        if (gameLayer) gameLayer->addMoves();
        // A new slide after undo forgets the undone ones.
        history.push(move, *next);
        showSlide(move.cell, move.target());
        syncMoves();
        UpdateUndoRedoButton();
        sound(BoardSound::Slide);
        touchedTile = nullptr; // the rest of this touch moves nothing
        if (gameLayer) gameLayer->historyChanged();
    }

    if (CheckComplete()) {
        // From here the ball owns the board: its route must not change under it.
        trackComplete = true;
        log("LEVEL PASS!!!!");
        moveBall();
    }
    refreshNextSlideMark();
}

bool TileMatrix::slideTile(int i, int j, EnumDirection d) {
    if (trackComplete || !onGrid(i, j)) return false;
    if (!canSlide(i, j, d)) {
        reportRefused(i, j, d);
        return false;
    }
    onTouchLost(); // a finger's tile goes home first: one tile moves at a time
    const int from = cellNumber(i, j), to = step(from, d);
    TileSprite* tile = tileAt(from);
    if (!tile || to == kNoCell) return false;
    touchedTile = tile;
    tile->setPosition(getPosByIndex(cellColumn(to), cellRow(to)));
    adjustMatrix(d);
    if (tileAt(to) == tile) return true;
    onTouchLost(); // not committed: the tile goes home
    return false;
}

// The history gives the arrangement and the slide between it and the one shown; the sprites
// follow that slide, forwards or back.
void TileMatrix::UndoMove() {
    if (trackComplete || !history.canUndo()) return;
    const Slide undone = history.slideAt(history.lastApplied());
    history.undo();
    showSlide(undone.target(), undone.cell);
    sound(BoardSound::Slide);
    syncMoves();
    UpdateUndoRedoButton();
    if (gameLayer) gameLayer->historyChanged();
    refreshNextSlideMark();
}

void TileMatrix::RedoMove() {
    if (trackComplete || !history.canRedo()) return;
    history.redo();
    const Slide redone = history.slideAt(history.lastApplied());
    sound(BoardSound::Slide);
    showSlide(redone.cell, redone.target());
    syncMoves();
    UpdateUndoRedoButton();
    if (gameLayer) gameLayer->historyChanged();
    refreshNextSlideMark();
}

void TileMatrix::showSlide(int from, int to) {
    TileSprite* tile = tileAt(from);
    tileAt(from) = nullptr;
    placeTile(tile, to);
}

void TileMatrix::syncMoves() {
    const int count = history.moveCount();
    // Records that still match the history's slides stay; the first that differs, and all
    // after it, were undone and replaced. Matching slides from one arrangement moved one tile.
    size_t kept = 0;
    while (kept < moves.size() && int(kept) < count) {
        const Slide& s = history.slideAt(int(kept));
        if (moves[kept]->from != cellPoint(s.cell) || moves[kept]->to != cellPoint(s.target()))
            break;
        ++kept;
    }
    moves.eraseFrom(kept);
    // Only the slide just made is new: its tile stands in its target cell now.
    for (int k = int(kept); k < count; ++k) {
        const Slide& s = history.slideAt(k);
        if (AMove* move =
                AMove::create(tileAt(s.target()), cellPoint(s.cell), cellPoint(s.target())))
            moves.pushBack(move);
    }
    moveCursor = history.lastApplied();
}

void TileMatrix::UpdateUndoRedoButton() {
    if (!gameLayer) return;
    gameLayer->UpdateUndoButton(history.canUndo());
    gameLayer->UpdateRedoButton(history.canRedo());
}

void TileMatrix::sound(BoardSound which) {
    if (gameLayer) gameLayer->boardSound(which);
}
