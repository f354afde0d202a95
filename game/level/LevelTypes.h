#pragma once

// The level records as the game's classes pass them (`dataConfig`, `pathConfig`), and the one
// place they become the core's values and back. Everything behind these functions works on
// the core's cells, boards and route steps.

#include "game/core/LevelRecord.h"

#include <cstdint>
#include <vector>

// One board cell of a level record, copied by value: the core's cell and the path flag that
// the file keeps with it.
struct dataConfig {
    int32_t t = 0;      // tile kind code, 0 = empty cell
    int32_t a = 0;      // opening code (orientation)
    bool isFix = false; // fixed tile, never slides
    bool isPathCell = false;
};

// One tile of a level's solution route, copied by value.
struct pathConfig {
    int32_t x = 0; // column, 0 = left
    int32_t y = 0; // row, 0 = top
    int32_t t = 0; // kind that belongs there
    int32_t a = 0; // opening code that belongs there
};

namespace tw::level {

tw::core::Cell toCell(const dataConfig& cfg);
// The first 16 cells (column-major) and the route as the core's level; missing cells stay
// empty. The target move count is left 0.
tw::core::LevelRecord toRecord(const std::vector<dataConfig>& cells,
                               const std::vector<pathConfig>& path);
std::vector<dataConfig> cellsOf(const tw::core::LevelRecord& record);
std::vector<pathConfig> pathOf(const tw::core::LevelRecord& record);

} // namespace tw::level
