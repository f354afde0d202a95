#pragma once
// Shared set-up for the drawing tests: the data folder, clean caches, log capture and
// screenshot comparison against committed reference images.

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace drawtest {

inline std::string dataDir() {
    return std::string(TW_SOURCE_DIR) + "/tests/engine/data/draw/";
}
inline std::string data(const std::string& name) {
    return dataDir() + name;
}

// Clean caches and a log recorder around each test.
class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tw::FileUtils::getInstance()->setSearchPaths({dataDir()});
        tw::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        tw::setLogSink(nullptr);
        tw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        tw::TextureCache::getInstance()->removeAllTextures();
        tw::FileUtils::getInstance()->setSearchPaths({});
    }
    int logsContaining(const std::string& needle) const {
        int n = 0;
        for (const auto& l : logs)
            n += l.find(needle) != std::string::npos;
        return n;
    }
    std::vector<std::string> logs;
};

inline bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::string error;
    tw::PixelBuffer px;
    if (!tw::image::decode(bytes.data(), bytes.size(), px, w, h, error)) return false;
    rgba.assign(px.begin(), px.end());
    return true;
}

// Compares a frame with tests/engine/data/draw/ref/<name>.png: a pixel differs when a channel
// is off by more than 24, and at most 0.5% of the pixels may differ (edge rounding varies
// between SDL builds). TW_UPDATE_REFERENCES=1 rewrites the reference instead. The frame is
// always written beside the test binary for review.
inline ::testing::AssertionResult matchesReference(const std::vector<uint8_t>& rgba, int w, int h,
                                                   const std::string& name) {
    const std::string actual = name + ".actual.png";
    tw::image::writePng(actual, rgba.data(), w, h);
    const std::string ref = dataDir() + "ref/" + name + ".png";
    if (std::getenv("TW_UPDATE_REFERENCES")) {
        tw::image::writePng(ref, rgba.data(), w, h);
        return ::testing::AssertionSuccess() << "reference rewritten";
    }
    std::vector<uint8_t> expected;
    int ew = 0, eh = 0;
    if (!readPng(ref, expected, ew, eh))
        return ::testing::AssertionFailure() << "no reference " << ref;
    if (ew != w || eh != h)
        return ::testing::AssertionFailure()
               << "size " << w << "x" << h << " vs " << ew << "x" << eh;
    int differing = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(rgba[i + c]) - int(expected[i + c])) > 24) {
                ++differing;
                break;
            }
    }
    if (differing > w * h / 200)
        return ::testing::AssertionFailure()
               << differing << " of " << w * h << " pixels differ from " << ref << " (see "
               << actual << ")";
    return ::testing::AssertionSuccess();
}

// The RGBA of one pixel, x from the left, y from the top.
inline std::vector<int> pixelAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace drawtest
