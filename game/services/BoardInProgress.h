#pragma once

#include "game/core/Board.h"
#include "game/core/SavedBoard.h"

#include <functional>
#include <optional>

// The level board in progress, kept in the save store under "boardInProgress" so a play
// survives a restart, a reload or a killed process. Each save is one write of the store, a
// transaction of its own (or part of the caller's batch), like every other saved value.
class BoardInProgress {
  public:
    static constexpr const char* kKey = "boardInProgress";

    static void save(const tw::core::SavedBoard& board);
    // The play is over (finished, started again or left): nothing to continue.
    static void drop();
    static bool isSaved();
    // The saved board, checked against the start arrangement of its level (`startOf` gives
    // it, or null for a level without a playable record). A damaged one is removed with one
    // log line; nothing else in the store is touched.
    static std::optional<tw::core::SavedBoard>
    load(const std::function<const tw::core::Board*(int levelId)>& startOf);
};
