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

// What checkPlay learns of a level for the rules across a world.
struct PlayFacts {
    bool known = false;
    double stars = 0; // share of the three-star draws some solution collects in full
    int tier = 0;     // fewest track-breaking slides of any shortest solution
};

// What a level at file index `index` must offer the player: a stored route of at least
// three track pieces and star draws that some solution can win in full, tracked with their
// tiles (at least kMinStarShare of them); after the lessons enough reachable boards, more
// than one legal first slide, and little chance that random slides solve it optimally.
std::vector<std::string> checkPlay(int index, const Level& lv, size_t maxStates,
                                   PlayFacts* facts = nullptr);

// Across each world of a full file: star draws winnable on average, the share of levels
// whose every shortest solution breaks track rising, and the ideas of the second world
// (decoys, fixed track, loose goals) arriving in the first world's second half.
void checkWorlds(const LevelFile& file, const std::vector<PlayFacts>& facts,
                 std::vector<FileProblem>& out);

// Across the file: no starting board, solved board, solution or dance of slides (the
// directions alone) twice (also under the board's symmetries), no track shape more than three
// times, no solved route's set of cells more than three times or twice in one world, and
// inside a world no level more than two slides below the level before.
void checkVariety(const LevelFile& file, std::vector<FileProblem>& out);
void checkDips(const LevelFile& file, std::vector<FileProblem>& out);

// The climb of a full file: each world ends harder than it starts, and each world is harder
// on average than the one before (judged on the target counts).
void checkClimb(const LevelFile& file, std::vector<FileProblem>& out);

std::string describe(const FileProblem& p);

} // namespace lv
