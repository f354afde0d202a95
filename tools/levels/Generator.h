#pragma once

// Level generation. Every slot of the file has a target optimum and a target effort (the
// greedy player's median slides), both on curves that rise inside every world. Candidates are
// solved boards whose whole component is graded; starting boards at exactly the target
// optimum are scored by how near their effort (and technique tier) come to the targets, and
// the nearest one that keeps every level of the file distinct is taken. Each slot's candidates
// depend only on the generator seed and the slot's index, so any number of threads writes the
// same file.

#include "CoreGen.h"

#include <cstdint>
#include <vector>

namespace lv {

struct GenStats {
    int optimum = 0;
    int firstMoves = 0;     // slides that begin a shortest solution
    uint32_t component = 0; // boards in the graded component
    int attempts = 0;
    double effort = 0;                          // greedy player's median slides
    std::array<double, kPlayerKinds> efforts{}; // every player's median slides
    double stars = 0;  // star draws some solution collects in full (tiles tracked)
    double chance = 0; // chance that random slides solve it optimally
    int legalFirst = 0;
    int tier = 0;
};

struct Candidate {
    Level level;
    GenStats stats;
    double score = 0; // distance to the slot's targets; lower is nearer
};

struct GenResult {
    std::vector<Level> levels;
    std::vector<GenStats> stats;
};

// The generator seed that made assets/lv.json, with every world settled (see
// tools/levels/README.md).
constexpr uint64_t kShippedSeed = 2026;

// The first world's opening levels each teach one thing.
constexpr int kTeachingLevels = 10;

// Targets of the level at a file index.
int targetOptimum(int index);
double targetEffort(int index);
int targetTier(int index);

// What a teaching level (index < kTeachingLevels) introduces, as one line for the player;
// nullptr for every other level.
const char* teachingIdea(int index);

// Rules every level after the teaching ones keeps: those of any generated board
// (game/core/generate/LevelRules.h), and those of the file as a whole.
constexpr double kWorldStarShare = 0.90; // star draws winnable in a world on average
constexpr int kMaxCellSetUses = 3;       // a solved route's cells, up to symmetry, in the file

// What every player should take at a file index: the target effort scaled to each player.
double targetEffortOf(int index, int kind);

struct GenOptions {
    // Every slot looks wider and every world is settled as a whole (Selection.h): the file
    // rises more steadily for every player; the shipped file is made this way.
    bool settle = false;
};

// The candidates of one slot, nearest first; `round` > 0 draws fresh ones.
std::vector<Candidate> slotCandidates(int index, uint64_t seed, int round,
                                      const GenOptions& opt = {});

// Generates the first `count` levels of the file (all of them with kLevelCount).
GenResult generateLevels(uint64_t seed, int count, int threads, const GenOptions& opt = {});

} // namespace lv
