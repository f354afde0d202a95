// The level board in progress kept in the save store while it is played, and played on
// after a restart. Boards from share codes and the editor are not kept: they have no level to
// come back to from home, and a level's saved board stays untouched while one is played.
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/board/TileMatrix.h"
#include "game/core/World.h"
#include "game/screens/GameLayer.h"
#include "game/services/BoardInProgress.h"
#include "game/services/LevelCompletion.h"

using namespace tw;

void GameLayer::startBoardRecord() {
    // The play this one replaces is over: a level's saved board makes way for the new play
    // (kept from its first slide on); a board from a code leaves it alone.
    if (recordsBoard || !puzzle) BoardInProgress::drop();
    recordsBoard = !puzzle && tileMatrix;
}

void GameLayer::historyChanged() {
    saveBoardInProgress();
}

void GameLayer::saveBoardInProgress() {
    if (!recordsBoard || !tileMatrix) return;
    const core::History& history = tileMatrix->getHistory();
    if (size_t(history.moveCount()) > core::kMaxSavedSlides) {
        // Hours of play: the board is no longer kept, said once as it happens.
        if (size_t(history.moveCount()) == core::kMaxSavedSlides + 1)
            log("resume: more than %zu slides; this board is no longer kept",
                core::kMaxSavedSlides);
        BoardInProgress::drop();
        return;
    }
    core::SavedBoard saved;
    saved.levelId = levelId;
    saved.moveCount = moveNum;
    saved.starCells = tileMatrix->getStarCells();
    saved.guideShown = tileMatrix->isShowedGuide();
    saved.followsNextSlide = tileMatrix->isFollowingNextSlide();
    saved.slides.reserve(size_t(history.moveCount()));
    for (int k = 0; k < history.moveCount(); ++k)
        saved.slides.push_back(history.slideAt(k));
    saved.applied = history.lastApplied() + 1;
    BoardInProgress::save(saved);
}

void GameLayer::endBoardRecord() {
    if (!recordsBoard) return;
    recordsBoard = false;
    BoardInProgress::drop();
}

void GameLayer::completeBoardRecord(const core::FinishedPlay& play) {
    // One transaction: a process killed here keeps the result or the board that earns it.
    UserDefault::Batch oneTransaction;
    saveLevelCompletion(play);
    endBoardRecord();
}

bool GameLayer::continueBoard(const core::SavedBoard& saved) {
    const core::LevelRef level = core::levelAtIndex(saved.levelId - 1);
    // Entering drops the saved board and the end of this writes it again: one write.
    UserDefault::Batch oneTransaction;
    enter(level.world, saved.levelId, level.number);
    if (!tileMatrix || !tileMatrix->restoreStars(saved.starCells) ||
        !tileMatrix->restoreHistory(saved.slides, saved.applied)) {
        log("resume: level %d does not take its saved board; it starts afresh", saved.levelId);
        enter(level.world, saved.levelId, level.number);
        return false;
    }
    moveNum = saved.moveCount;
    screen::setNumber(movesLabel, "%d", moveNum);
    // The hint was paid for in this play: its mark comes back with the board, and the guide
    // only if no slide has cleared it since. A B1 board's guide brings the mark, as it did.
    if ((saved.guideShown || saved.followsNextSlide) && !isRunOn()) {
        if (saved.guideShown) tileMatrix->showGuideTiles();
        tileMatrix->followNextSlide();
    }
    refreshHintCost();
    // The gesture shows the next slide from the board as it now stands.
    dropLessonHand();
    showLessonHand();
    saveBoardInProgress();
    log("resume: level %d continued, %d of %zu slides applied", saved.levelId, saved.applied,
        saved.slides.size());
    return true;
}
