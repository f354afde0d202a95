#pragma once

// The shipped level file's records, read once per call with their stored solutions; a file
// that does not read whole fails the test that asked.
#include "game/core/LevelReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::test {

inline std::vector<tw::core::LevelRecord> shippedLevels() {
    using namespace tw::core;
    const auto read = readLevelFile(TW_ASSETS_DIR "/lv.json", {.readSlides = true});
    EXPECT_EQ(read.fault, LevelFileFault::None) << describeFault(read);
    std::vector<LevelRecord> out;
    for (const LevelSlot& slot : read.levels)
        out.push_back(slot.record);
    return out;
}

} // namespace tw::test
