#pragma once

// The one reader of the level file. The root is an array of level objects; every object
// takes one slot, in file order, so a broken level never shifts the numbers of the ones after
// it: its slot keeps the reason it cannot be played instead of a record. A fault of the file
// as a whole (unreadable, too large, not JSON, not an array) loads no level at all.

#include "game/core/LevelRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::core {

// Far above any real level file (the shipped one is under half a megabyte), far below what
// would hurt to hold in memory.
constexpr size_t kMaxLevelFileBytes = 16u << 20;
// A level file nests five deep (levels, level, data, column, cell); the limit also bounds the
// parser's recursion.
constexpr int kMaxLevelFileNesting = 128;

struct LevelReadOptions {
    // Also read each element of "moves" as a slide {x, y, d}; a level whose moves are not
    // slides is then broken. Without it only their count is used, as the game does.
    bool readSlides = false;
};

struct LevelSlot {
    LevelRecord record;  // meaningful only while playable()
    std::string problem; // why the level cannot be played; empty when it can
    bool playable() const { return problem.empty(); }
};

enum class LevelFileFault {
    None,
    Unreadable, // the file is missing or cannot be read
    TooLarge,   // more than kMaxLevelFileBytes
    Syntax,     // not JSON
    TooDeep,    // nests deeper than kMaxLevelFileNesting
    NotArray,   // JSON, but the root is no array of levels
};

struct LevelFileContents {
    std::vector<LevelSlot> levels; // empty whenever fault is not None
    LevelFileFault fault = LevelFileFault::None;
    // Syntax: the parser's message, the byte offset of the bad token and its line (from 1).
    // Unreadable: the system's reason. TooLarge: the offset is the file's size.
    std::string faultMessage;
    size_t faultOffset = 0;
    size_t faultLine = 0;
};

// Reads level file text held in memory.
LevelFileContents readLevels(std::string_view text, const LevelReadOptions& options = {});

// Reads the file at `path` with one read into a buffer of its size, refusing a file above
// kMaxLevelFileBytes before reading any of it.
LevelFileContents readLevelFile(const std::string& path, const LevelReadOptions& options = {});

// The file's bytes, with the same size limit; false (and `why`) when they cannot be had.
bool loadLevelFileBytes(const std::string& path, std::string& bytes, LevelFileContents& fault);

// "Invalid value. at byte offset 12, line 3" and the like: the fault in words, for log lines.
std::string describeFault(const LevelFileContents& contents);

} // namespace tw::core
