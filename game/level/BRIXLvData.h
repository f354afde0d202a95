#pragma once

#include "engine/base/Vector.h"
#include "game/core/LevelReader.h"
#include "game/level/TileData.h"

#include <string>
#include <vector>

// The read-only level store, loaded once from "lv.json" at start-up. Record k is overall
// level k + 1. A record that is broken in the file keeps its slot, so numbering never shifts,
// but is marked unusable and getLevel() does not hand it out.
class BRIXLvData {
  public:
    static BRIXLvData* getInstance();
    bool init();

    // Reads "lv.json" through the search paths and appends every level.
    void parseJsonFile();
    // Same, from text already in memory.
    void parseJsonText(const std::string& text);

    // Broken levels named one by one in the log; the rest are counted in one more line.
    static constexpr int kLoggedBrokenLevels = 10;

    const tw::Vector<TileData*>& getLevelDataVec() const { return levelDataVec; }
    std::vector<int> getTargetVec() const { return targetVec; }

    // The record of overall level `levelId` (from 1), or null when there is none or it is
    // unusable.
    const TileData* getLevel(int levelId) const;
    // Empties both lists (tests, and a reload).
    void clear();

  private:
    BRIXLvData() = default;
    void addLevels(tw::core::LevelFileContents contents, const std::string& fileName);
    tw::Vector<TileData*> levelDataVec;
    std::vector<int> targetVec;
};
