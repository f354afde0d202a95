// A board from a share code on the game screen. It plays as a level does (undo, redo, the
// hint from its certified solution at the usual price, stars drawn anew), but it is no
// level: its stars and moves go to no level's keys, nothing is unlocked, and its best move
// count lives only as long as the run.

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/board/TileMatrix.h"
#include "game/core/share/ShareCode.h"
#include "game/level/BRIXLvData.h"
#include "game/level/TileData.h"
#include "game/screens/GameLayer.h"
#include "game/screens/OverLayer.h"
#include "game/services/PuzzleShare.h"

using namespace tw;

void GameLayer::enterPuzzle(const tw::core::LevelRecord& record, const std::string& code,
                            PuzzleOrigin origin) {
    const bool same = puzzle && puzzle->code == code;
    const int best = same ? puzzle->bestMoves : 0;
    puzzle = std::make_unique<PuzzlePlay>(PuzzlePlay{record, code, best, std::move(origin)});
    log("puzzle: %s, %d slides at best", code.c_str(), record.targetMoves);
    begin(0, 0, 0);
}

void GameLayer::showPuzzleCaptions() {
    screen::setNumber(targetLabel, "%d", puzzle->record.targetMoves);
    screen::setNumber(bestLabel, "%d", puzzle->bestMoves);
    // The caption boxes hold a word, not a whole code: the code is what sharing hands on.
    if (auto* world = dynamic_cast<ui::Text*>(worldLabel)) world->setString(puzzle->origin.world);
    if (auto* level = dynamic_cast<ui::Text*>(levelLabel)) level->setString(puzzle->origin.level);
}

void GameLayer::puzzleCompleted() {
    const int bestBefore = puzzle->bestMoves;
    if (puzzle->bestMoves == 0 || moveNum < puzzle->bestMoves) puzzle->bestMoves = moveNum;
    log("puzzle: %s solved in %d moves, %d stars", puzzle->code.c_str(), moveNum, starNum);
    if (puzzle->origin.solved) puzzle->origin.solved(moveNum);
    if (!overLayer) return;
    overLayer->enterPuzzle(starNum);
    overLayer->showScore(playerstats::scorePlay(moveNum, puzzle->record.targetMoves, bestBefore));
}

int GameLayer::getTargetMoves() const {
    if (puzzle) return puzzle->record.targetMoves;
    const TileData* record = BRIXLvData::getInstance()->getLevel(levelId);
    return record ? record->getTargetMoves() : 0;
}

std::string GameLayer::shareCode() const {
    if (puzzle) return puzzle->code;
    const TileData* record = BRIXLvData::getInstance()->getLevel(levelId);
    if (!tileMatrix || !record) return {};
    const auto encoded = tw::core::share::encode(record->getRecord().board);
    if (!encoded.ok()) log("share: level %d has no code: %s", levelId, encoded.message.c_str());
    return encoded.code;
}

void GameLayer::shareBoard() {
    const std::string code = shareCode();
    if (!code.empty()) PuzzleShare::share(code);
}
