#pragma once

// The per-level table and the difficulty plot of a level file.

#include "CoreGen.h"

#include <string>
#include <vector>

namespace lv {

struct LevelFigures {
    int optimum = 0;
    int firstMoves = 0; // slides that start a shortest solution
    int tiles = 0, empties = 0, fixed = 0, decoys = 0, track = 0;
    int moved = 0; // distinct tiles the shipped solution slides
    bool goalFixed = false;
    uint64_t searched = 0; // boards in the level's component
    PlayerFigures player;
    double fullStars = 0; // share of star draws the stored solution collects in full
    StarFairness stars;   // star draws some solution collects in full, tiles tracked
    int routePieces = 0;  // track pieces of the stored route
    int fixedTrack = 0;   // fixed straight or curve tiles
    std::string cellsKey; // the solved route's cells as a set, up to the board's symmetries
    std::string solutionKey;
};

// Places (0-based inside a world) of the levels whose value lies outside 1/3..3 times the
// median of up to 4 neighbours on each side in the same world. Levels in `mayRise` (lessons,
// the world's last level) only count when they fall below.
std::vector<int> bandOutliers(const std::vector<double>& ys, const std::vector<bool>& mayRise);

// Share of the board's three-star draws (three of the straight and curve tiles, uniformly)
// that lie all on the stored solution's track.
double fullStarShare(int onTrack, int pieces);

// Spearman rank correlation of ys with their positions 0, 1, 2, ... (ties share their mean
// rank); 0 for fewer than two values.
double rankCorrelationWithPosition(const std::vector<double>& ys);

// Per-world summary lines of the player model and the star draws.
std::string worldSummary(const std::vector<LevelFigures>& figs);

// Figures of one level (runs the solver); false when the level cannot be solved.
bool levelFigures(const Level& lv, LevelFigures& out);

std::string statsTable(const std::vector<LevelFigures>& figs);
std::string difficultySvg(const std::vector<LevelFigures>& figs);

} // namespace lv
