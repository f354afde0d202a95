#pragma once

#include "game/core/LevelRecord.h"

#include <cstdint>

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

inline dataConfig toDataConfig(const tw::core::Cell& cell, bool pathCell) {
    return {cell.kind, cell.opening, cell.fixed, pathCell};
}
inline tw::core::Cell toCell(const dataConfig& cfg) {
    return {cfg.t, cfg.a, cfg.isFix};
}
inline pathConfig toPathConfig(const tw::core::RouteStep& step) {
    return {step.x, step.y, step.kind, step.opening};
}
inline tw::core::RouteStep toRouteStep(const pathConfig& cfg) {
    return {cfg.x, cfg.y, cfg.t, cfg.a};
}
