#include "game/level/BRIXLvData.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <utility>

namespace {

const char* const kFileName = "lv.json";

// The one line for a file that loads no level. A file that cannot be read is, as for the
// parser, an empty document.
void logFileFault(const tw::core::LevelFileContents& contents, const std::string& file) {
    using tw::core::LevelFileFault;
    const std::string what = tw::core::describeFault(contents);
    switch (contents.fault) {
    case LevelFileFault::Syntax:
        tw::log("GetParseError %s in %s at byte offset %zu, line %zu\n",
                contents.faultMessage.c_str(), file.c_str(), contents.faultOffset,
                contents.faultLine);
        break;
    case LevelFileFault::Unreadable:
        tw::log("GetParseError The document is empty. (%s %s)\n", file.c_str(), what.c_str());
        break;
    default:
        tw::log("%s: %s, no level loaded\n", file.c_str(), what.c_str());
        break;
    }
}

} // namespace

BRIXLvData* BRIXLvData::getInstance() {
    static BRIXLvData* instance = nullptr;
    if (!instance) {
        instance = new BRIXLvData();
        instance->init();
    }
    return instance;
}

bool BRIXLvData::init() {
    return true;
}

void BRIXLvData::parseJsonFile() {
    const std::string path = tw::FileUtils::getInstance()->fullPathForFilename(kFileName);
    if (path.empty()) {
        tw::log("GetParseError The document is empty. (%s is not on the search paths)\n",
                kFileName);
        return;
    }
    addLevels(tw::core::readLevelFile(path), path);
}

void BRIXLvData::parseJsonText(const std::string& text) {
    addLevels(tw::core::readLevels(text), kFileName);
}

void BRIXLvData::addLevels(tw::core::LevelFileContents contents, const std::string& fileName) {
    if (contents.fault != tw::core::LevelFileFault::None) {
        logFileFault(contents, fileName);
        return;
    }
    int broken = 0;
    for (tw::core::LevelSlot& slot : contents.levels) {
        const int levelId = static_cast<int>(targetVec.size()) + 1;
        TileData* record = nullptr;
        int moves = 0;
        if (slot.playable()) {
            moves = slot.record.targetMoves;
            record = TileData::create(std::move(slot.record));
        } else if (++broken <= kLoggedBrokenLevels) {
            tw::log("%s: level %d cannot be played: %s\n", fileName.c_str(), levelId,
                    slot.problem.c_str());
        }
        if (!record) {
            record = TileData::createUnusable();
            moves = 0;
        }
        if (!record) continue; // out of memory: nothing sensible to keep
        targetVec.push_back(moves);
        levelDataVec.pushBack(record);
    }
    if (broken > kLoggedBrokenLevels)
        tw::log("%s: %d more levels cannot be played (the first %d are named above)\n",
                fileName.c_str(), broken - kLoggedBrokenLevels, kLoggedBrokenLevels);
}

const TileData* BRIXLvData::getLevel(int levelId) const {
    if (levelId < 1 || static_cast<size_t>(levelId) > levelDataVec.size()) return nullptr;
    const TileData* record = levelDataVec.at(static_cast<size_t>(levelId) - 1);
    return record->isUsable() ? record : nullptr;
}

void BRIXLvData::clear() {
    levelDataVec.clear();
    targetVec.clear();
}
