/*
 * Keeps one unfinished board as text under a single store key. Loading reads that text back, then
 * checks it against its level's start arrangement; failing either step logs the reason and deletes
 * the entry, so the same damage is not met at the next load.
 */
#include "game/services/BoardInProgress.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <string>

using tw::core::SavedBoard;

namespace {
tw::UserDefault* store() {
    return tw::UserDefault::getInstance();
}

void dropDamaged(const std::string& why) {
    tw::log("resume: the saved board is damaged and dropped: %s", why.c_str());
    BoardInProgress::drop();
}
} // namespace

void BoardInProgress::save(const SavedBoard& board) {
    store()->setStringForKey(kKey, tw::core::writeSavedBoard(board));
}

void BoardInProgress::drop() {
    if (isSaved()) store()->deleteValueForKey(kKey);
}

// An empty string counts as nothing saved.
bool BoardInProgress::isSaved() {
    return !store()->getStringForKey(kKey).empty();
}

std::optional<SavedBoard>
BoardInProgress::load(const std::function<const tw::core::Board*(int levelId)>& startOf) {
    const std::string text = store()->getStringForKey(kKey);
    tw::core::SavedBoardRead read = tw::core::readSavedBoard(text);
    if (read.refused()) {
        dropDamaged(read.message);
        return std::nullopt;
    }
    // Neither refused nor holding a board: there is nothing to continue, so nothing is logged or
    // deleted.
    if (!read.board) return std::nullopt;
    // An empty `startOf` acts like a level without a record, so it costs the player the saved
    // board.
    const tw::core::Board* start = startOf ? startOf(read.board->levelId) : nullptr;
    if (!start) {
        dropDamaged("level " + std::to_string(read.board->levelId) + " has no playable record");
        return std::nullopt;
    }
    const std::string wrong = tw::core::checkSavedBoard(*read.board, *start);
    if (!wrong.empty()) {
        dropDamaged("level " + std::to_string(read.board->levelId) + ": " + wrong);
        return std::nullopt;
    }
    return read.board;
}
