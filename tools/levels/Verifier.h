#pragma once

// Re-proves a level file: structure, optimum, the shipped solution and its route.

#include "LevelFile.h"

#include <string>
#include <vector>

namespace lv {

struct VerifyOptions {
    int threads = 1;
    int stride = 1;             // re-prove every stride-th level only (the others are skipped)
    size_t maxStates = 8000000; // search budget per level
};

// Problems of one level; empty when it is sound. optimum receives the proven optimum or -1.
std::vector<std::string> checkLevel(const Level& lv, size_t maxStates, int* optimum = nullptr);

// Every problem of the file, in file order; empty when the file is sound.
std::vector<FileProblem> verifyFile(const LevelFile& file, const VerifyOptions& opt);

// What a level at file index `index` must offer the player: after the lessons enough
// reachable boards, more than one legal first slide, and little chance that random slides
// solve it optimally; in the first two worlds every straight and curve tile on the stored
// solution's track (so three stars are always possible).
std::vector<std::string> checkPlay(int index, const Level& lv, size_t maxStates);

// Across the file: no starting board, solved board or solution twice (also under the board's
// symmetries), no track shape more than three times, and inside a world no level more than
// two slides below the level before.
void checkVariety(const LevelFile& file, std::vector<FileProblem>& out);
void checkDips(const LevelFile& file, std::vector<FileProblem>& out);

// The climb of a full file: each world ends harder than it starts, and each world is harder
// on average than the one before (judged on the target counts).
void checkClimb(const LevelFile& file, std::vector<FileProblem>& out);

std::string describe(const FileProblem& p);

} // namespace lv
