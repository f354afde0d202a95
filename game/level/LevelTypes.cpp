#include "game/level/LevelTypes.h"

#include <algorithm>

namespace tw::level {

tw::core::Cell toCell(const dataConfig& cfg) {
    return {cfg.t, cfg.a, cfg.isFix};
}

tw::core::LevelRecord toRecord(const std::vector<dataConfig>& cells,
                               const std::vector<pathConfig>& path) {
    tw::core::LevelRecord record;
    const size_t count = std::min<size_t>(cells.size(), tw::core::kCellCount);
    for (size_t k = 0; k < count; ++k) {
        record.board.cells[k] = toCell(cells[k]);
        record.pathCells[k] = cells[k].isPathCell;
    }
    record.route.reserve(path.size());
    for (const pathConfig& step : path)
        record.route.push_back({step.x, step.y, step.t, step.a});
    return record;
}

std::vector<dataConfig> cellsOf(const tw::core::LevelRecord& record) {
    std::vector<dataConfig> cells(record.board.cells.size());
    for (size_t k = 0; k < cells.size(); ++k) {
        const tw::core::Cell& c = record.board.cells[k];
        cells[k] = {c.kind, c.opening, c.fixed, record.pathCells[k]};
    }
    return cells;
}

std::vector<pathConfig> pathOf(const tw::core::LevelRecord& record) {
    std::vector<pathConfig> path;
    path.reserve(record.route.size());
    for (const tw::core::RouteStep& step : record.route)
        path.push_back({step.x, step.y, step.kind, step.opening});
    return path;
}

} // namespace tw::level
