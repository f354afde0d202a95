#pragma once

// What finishing a level changes in the player's saved record, worked out as a value so the
// whole change can be written at once.

#include "game/core/World.h"

#include <optional>

namespace tw::core {

struct FinishedPlay {
    LevelRef level;
    int stars = 0; // collected on the way, 0..3
    int moves = 0; // slides counted in this play
};

struct CompletionWrites {
    LevelRef level;
    int stars = 0;   // replaces the stored stars, also a higher earlier count
    LevelRef unlock; // the next level, opened by any finish
    // The world's progress count (highest level finished in it), when it is to be written.
    std::optional<int> unlockCount;
    // The new best move count, when this play beats the stored one.
    std::optional<int> bestMoves;
};

// A stored best of 0 means the level was never finished; a tie keeps the stored best.
constexpr bool beatsBest(int storedBest, int moves) {
    return storedBest == 0 || moves < storedBest;
}

CompletionWrites completionWrites(const FinishedPlay& play, int storedUnlockCount, int storedBest);

} // namespace tw::core
