#pragma once

// A level as the file stores it, and its link to the packed boards of the solver.

#include "game/core/generate/Packing.h"
#include "game/core/Board.h"
#include "game/core/LevelRecord.h"
#include "game/core/World.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::core::gen {

using tw::core::Cell;

using tw::core::RouteStep;
using tw::core::SolutionSlide;

struct Level {
    std::array<Cell, kCellCount> cells{}; // by cellNumber(column, row)
    // The file's isPathCell: the tiles that end on the solved track, by starting cell. Only the
    // tools read it; no rule acts on it, so it stays beside the cells.
    std::array<bool, kCellCount> pathCells{};
    std::vector<RouteStep> path;
    std::vector<SolutionSlide> moves;
};

using tw::core::kLevelCount;
using tw::core::kWorldCount;
using tw::core::kWorldSizes;

// World (0-based) and number in the world (1-based) of a file index.
void levelWorld(int index, int& world, int& number);
std::string levelName(int index);

// The cells as the rules see them (kind, opening, fixed).
tw::core::Board toBoard(const std::array<Cell, kCellCount>& cells);

uint64_t packBoard(const Level& lv);
uint64_t packFixed(const Level& lv);

// The level of a board of the solved level's component: fixed cells stay where they are.
Level levelFromBoard(uint64_t board, const Level& solved);

// Straight and curve tiles on the board.
int trackPieces(const Level& lv);
inline TrackRules levelRules(const Level& lv) {
    return TrackRules::fromBoard(packBoard(lv), packFixed(lv));
}

inline SolutionSlide toSolutionSlide(Slide s) {
    return SolutionSlide{cellColumn(s.cell), cellRow(s.cell), s.dir};
}

// Applies one slide to real cells by the game's slide rule; false (cells unchanged, the reason
// in why) when the rule refuses it.
bool applyMove(std::array<Cell, kCellCount>& cells, const SolutionSlide& m,
               std::string* why = nullptr);

// The game's path check on real cells.
bool cellsComplete(const std::array<Cell, kCellCount>& cells, std::vector<int>* route = nullptr);

// Identity of the starting board, the same for a level and its mirror and rotated images.
std::string canonicalKey(const Level& lv);

// Fills path and pathCells from moves: the route of the board the moves reach, and the
// starting cells of the tiles that end on it. False when the moves do not reach a track.
bool fillRoute(Level& lv);

} // namespace tw::core::gen
