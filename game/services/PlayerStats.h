#pragma once

#include "game/core/World.h"

#include <array>
#include <vector>

// The player's statistics: what the saved progress says of each world, and two running
// counts of our own (slides made, hints bought). A level counts as done once it has been
// finished (a best move count or stars saved for it); it is finished within its target when
// its best move count is no more than the level's target.
namespace playerstats {

struct WorldTally {
    int levels = 0;       // in the world: 90, or 80 in the fourth
    int done = 0;         // finished at least once
    int stars = 0;        // the stars saved for its levels, 0..3 each
    int withinTarget = 0; // finished in no more slides than the target
};

struct Tally {
    std::array<WorldTally, tw::core::kWorldCount> worlds{};
    WorldTally total; // the four worlds summed
    int slides = 0;   // committed slides, every play of every board
    int hintsBought = 0;
};

// Reads the tally from the saved progress; `targets` holds the target of overall level k at
// index k - 1 (the level store's list). A level without a target counts as done, never as
// within target.
Tally read(const std::vector<int>& targets);

// The running counts, saved under keys of our own. Each call is one write of the store; a
// caller that writes more for the same event wraps them in one UserDefault::Batch.
int slidesMade();
int hintsBought();
void countSlide();
void countHintBought();

// One finished play as the level-complete dialog tells it: the moves against the level's
// target and the best before this play.
struct PlayScore {
    int moves = 0;
    int target = 0;            // 0: the level has none
    int best = 0;              // the best after this play
    bool newBest = false;      // beat an earlier finish (a first finish beats nothing)
    bool withinTarget = false; // no more slides than the target
};
PlayScore scorePlay(int moves, int target, int bestBefore);

} // namespace playerstats
