/*
 * Keeps tests apart from the process-wide save store and log: one fixture moves the store to a
 * scratch folder, and a scoped object takes over the log sink.
 */
#pragma once

#include "../support/ScratchFolder.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace shelltest {

// A fresh save store in its own temporary folder for every test.
class FreshStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.made());
        dir = scratch.path();
        savedWritable = tw::FileUtils::getInstance()->getWritablePath();
        // Dropped before the path changes, here and in TearDown, so the next store is created with
        // the new path in place.
        tw::UserDefault::destroyInstance();
        tw::FileUtils::getInstance()->setWritablePath(dir + "/");
    }
    void TearDown() override {
        tw::UserDefault::destroyInstance();
        tw::FileUtils::getInstance()->setWritablePath(savedWritable);
    }
    twtest::ScratchFolder scratch{"tw_shell_"};
    std::string dir;
    std::string savedWritable;
};

// Collects the debug log while alive.
class LogCapture {
  public:
    LogCapture() {
        tw::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink holds a pointer to this object and must not outlive it. No earlier sink is put
    // back, so captures cannot be nested.
    ~LogCapture() { tw::setLogSink(nullptr); }
    // Counts matching lines, not matches: a line holding the text twice adds 1.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

} // namespace shelltest
