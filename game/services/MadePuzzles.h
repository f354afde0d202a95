#pragma once

// What the player keeps of the puzzles the device makes, under keys of the game's own: the
// days solved ("dailySolved", the core's SolvedDays text), and how many endless puzzles were
// begun ("endlessCount", which seeds the next one, so each is new) and solved
// ("endlessSolved").

#include "game/core/daily/SolvedDays.h"
#include "game/core/generate/Puzzle.h"

#include <cstdint>

namespace MadePuzzles {

// Read afresh each time (another tab may have written it); damaged entries are logged once
// per read and dropped, the others kept.
tw::core::daily::SolvedDays solvedDays();
// Keeps a day's result when it is the day's best; false when nothing changed.
bool recordDay(const tw::core::gen::CivilDate& date, int moves, int target);

// The number that makes the next endless puzzle at a difficulty; counts it as begun.
uint64_t nextEndlessSeed(tw::core::gen::Difficulty d);
int endlessBegun();
int endlessSolved();
void countEndlessSolved();

} // namespace MadePuzzles
