#include "game/level/TileData.h"

#include <new>
#include <utility>

TileData* TileData::create() {
    TileData* data = new (std::nothrow) TileData();
    if (data && data->init()) {
        data->autorelease();
        return data;
    }
    delete data;
    return nullptr;
}

bool TileData::init() {
    return true;
}

TileData* TileData::create(tw::core::LevelRecord record) {
    TileData* data = create();
    if (data) data->record = std::move(record);
    return data;
}

TileData* TileData::create(const std::vector<dataConfig>& cells,
                           const std::vector<pathConfig>& path, int moves) {
    if (cells.size() != tw::core::kCellCount) return nullptr;
    tw::core::LevelRecord record = tw::level::toRecord(cells, path);
    record.targetMoves = moves;
    return create(std::move(record));
}

TileData* TileData::createUnusable() {
    // Sixteen empty cells, so that even a reader that skips the usability check never reads
    // past the end of the list.
    TileData* data = create();
    if (data) data->usable = false;
    return data;
}

std::vector<dataConfig> TileData::getLevelData() const {
    return tw::level::cellsOf(record);
}

std::vector<pathConfig> TileData::getLevelPath() const {
    return tw::level::pathOf(record);
}
