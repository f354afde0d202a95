#pragma once

// The level file the game ships, read once per test program.

#include "LevelFile.h"

#include <gtest/gtest.h>

#include <string>

inline const lv::LevelFile& shippedLevelFile() {
    static const lv::LevelFile file = [] {
        std::string text;
        EXPECT_TRUE(lv::readTextFile(TW_ASSETS_DIR "/lv.json", text));
        return lv::parseLevels(text);
    }();
    return file;
}
