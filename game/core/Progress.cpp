#include "game/core/Progress.h"

namespace tw::core {

CompletionWrites completionWrites(const FinishedPlay& play, int storedUnlockCount, int storedBest) {
    CompletionWrites w;
    w.level = play.level;
    w.stars = play.stars;
    w.unlock = nextLevel(play.level);
    if (storedUnlockCount <= play.level.number) w.unlockCount = play.level.number;
    if (beatsBest(storedBest, play.moves)) w.bestMoves = play.moves;
    return w;
}

} // namespace tw::core
