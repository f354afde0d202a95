#pragma once

// One puzzle made on the device: from a seed and a rung of difficulty, a board whose optimum
// the solver proves, graded by the players the shipped levels are graded by, with fair stars.
// Every decision is the project's own generator and integer arithmetic, so a seed gives the
// same board byte for byte on every platform (desktop, browser, headless).

#include "game/core/LevelRecord.h"
#include "game/core/generate/PlayerModel.h"

#include <array>
#include <cstdint>
#include <string>

namespace tw::core::gen {

// The difficulties a player picks for an endless puzzle.
enum class Difficulty { Easy, Medium, Hard, Expert };
constexpr int kDifficultyCount = 4;
const char* difficultyName(Difficulty d); // "easy", ...

// Rungs of difficulty: 0 (Monday, easy) to 6 (Sunday, hard), 7 expert.
constexpr int kRungCount = 8;
int rungOf(Difficulty d);
// The rung of a weekday, 0 Monday .. 6 Sunday: easy rising to hard.
int weekdayRung(int weekday);

// What one rung asks of a board.
struct RungTargets {
    int optimumLo, optimumHi;            // proven slides of the starting board
    uint32_t greedyLo, greedyHi;         // the greedy player's median slides
    uint32_t componentMin, componentCap; // boards reachable from the start
    int tierMin;                         // track-breaking slides every shortest solution needs
};
const RungTargets& rungTargets(int rung);

struct Puzzle {
    bool ok = false;
    LevelRecord record; // the board, its proven target, the solver's solution and its track
    int rung = 0;
    int optimum = 0;
    int tier = 0;
    uint32_t states = 0;                          // boards reachable from the start
    std::array<uint32_t, kPlayerKinds> efforts{}; // median slides of every player
    uint64_t starDraws = 0, starWinnable = 0;
    int attempts = 0;   // solved boards built before this one was taken
    bool inBand = true; // false: the nearest of every attempt, none inside the rung's band
};

// The puzzle of a seed at a rung (0 .. kRungCount - 1). Always ok for a rung in range.
Puzzle makePuzzle(uint64_t seed, int rung);

} // namespace tw::core::gen
