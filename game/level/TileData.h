#pragma once

#include "engine/base/Ref.h"
#include "game/core/LevelRecord.h"
#include "game/level/LevelTypes.h"

#include <vector>

// One level record as the engine's reference-counted object: 16 cells in column-major order
// (cell i * 4 + j is column i, row j), the solution route and the target move count, held as
// the core's value. Never changes after creation.
class TileData : public tw::Ref {
  public:
    // Null when the cell list does not hold exactly one board's 16 cells.
    static TileData* create(const std::vector<dataConfig>& cells,
                            const std::vector<pathConfig>& path, int moves);
    static TileData* create(tw::core::LevelRecord record);
    static TileData* create();
    // A record that keeps its slot in the store but must not be played.
    static TileData* createUnusable();
    bool init();

    std::vector<dataConfig> getLevelData() const;
    std::vector<pathConfig> getLevelPath() const;
    int getTargetMoves() const { return record.targetMoves; }
    const tw::core::LevelRecord& getRecord() const { return record; }
    bool isUsable() const { return usable; }

  private:
    TileData() = default;
    tw::core::LevelRecord record;
    bool usable = true;
};
