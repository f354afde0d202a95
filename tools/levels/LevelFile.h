#pragma once

// Reading and writing "lv.json". Reading is the game's own reader (game/core/LevelReader.h),
// asked for more: every element of "moves" must be a slide {x, y, d}, which the game only
// counts. A broken level is reported by its number instead of being guessed at; the verifier
// then holds each level to the rules of play.

#include "CoreGen.h"

#include <string>
#include <vector>

namespace lv {

struct FileProblem {
    int level = -1; // file index, -1 for the file as a whole
    std::string what;
};

struct LevelFile {
    std::vector<Level> levels;  // levels that read cleanly, by file index
    std::vector<bool> readable; // false where the level object was malformed
    std::vector<FileProblem> problems;
};

// Parses the JSON text; never throws, every fault becomes a problem.
LevelFile parseLevels(const std::string& text);
// The whole file in one read; false when it cannot be read or is larger than a level file
// may be (tw::core::kMaxLevelFileBytes).
bool readTextFile(const std::string& path, std::string& text);

// The file text: one level per line, members in a fixed order, so a seed gives the same bytes.
std::string writeLevels(const std::vector<Level>& levels);

} // namespace lv
