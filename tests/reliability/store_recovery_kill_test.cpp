// The save store's repair under SIGKILL: a store SQLite opens for reading only (its header
// names a newer file format) is rebuilt from its values at start-up. A child process starts
// on such a store and is killed at its first, second, ... disk sync, the moments a repair
// that is not restartable loses everything; after every kill all values must be there.

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Syncs left before the process kills itself (0: never). Every sync of this process, SQLite's
// and the store's own, goes through these two.
int g_syncsBeforeKill = 0;

int countSync(long call, int fd) {
    if (g_syncsBeforeKill > 0 && --g_syncsBeforeKill == 0) ::raise(SIGKILL);
    return int(::syscall(call, fd));
}

} // namespace

extern "C" int fdatasync(int fd) {
    return countSync(SYS_fdatasync, fd);
}
extern "C" int fsync(int fd) {
    return countSync(SYS_fsync, fd);
}

namespace {

namespace fs = std::filesystem;

constexpr int kValues = 302;

std::string key(int k) {
    return "user_data_value_" + std::to_string(k);
}
std::string text(int k) {
    return "text " + std::to_string(k * 13);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many of the values read back as written.
int valuesKept() {
    tw::UserDefault* store = tw::UserDefault::getInstance();
    int kept = 0;
    for (int k = 0; k < kValues; ++k) {
        if (k % 2 == 0)
            kept += store->getIntegerForKey(key(k).c_str(), -1) == k * 7;
        else
            kept += store->getStringForKey(key(k).c_str()) == text(k);
    }
    return kept;
}

TEST(StoreRepairUnderSigkill, EveryValueSurvivesAKillAtAnySync) {
    const fs::path dir = fs::temp_directory_path() / ("tw_repair_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    tw::FileUtils::getInstance()->setWritablePath(dir.string());
    const std::string path = tw::UserDefault::getStorePath();
    {
        tw::UserDefault::Batch all;
        for (int k = 0; k < kValues; ++k) {
            if (k % 2 == 0)
                tw::UserDefault::getInstance()->setIntegerForKey(key(k).c_str(), k * 7);
            else
                tw::UserDefault::getInstance()->setStringForKey(key(k).c_str(), text(k));
        }
    }
    tw::UserDefault::destroyInstance();
    std::string fixture = readAll(path);
    ASSERT_GT(fixture.size(), 100u);
    fixture[18] = 3; // a write version this SQLite does not know: it opens the file read-only

    std::string log;
    tw::setLogSink([&](const std::string& line) { log += line + "\n"; });
    int kill = 1;
    for (; kill < 100; ++kill) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path());
        std::ofstream(path, std::ios::binary) << fixture;
        const pid_t child = ::fork();
        if (child == 0) {
            g_syncsBeforeKill = kill;
            tw::UserDefault::getInstance()->getIntegerForKey("user_data_rubies");
            tw::UserDefault::destroyInstance();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        log.clear();
        EXPECT_EQ(valuesKept(), kValues) << "killed at sync " << kill << "\n" << log;
        tw::UserDefault::getInstance()->setIntegerForKey("after", kill); // the store takes writes
        tw::UserDefault::destroyInstance();
        EXPECT_EQ(tw::UserDefault::getInstance()->getIntegerForKey("after"), kill);
        tw::UserDefault::destroyInstance();
        if (!killed) break; // the repair finished before that sync
    }
    tw::setLogSink(nullptr);
    EXPECT_GT(kill, 7) << "the repair never synced: a kill point was missed";
    EXPECT_LT(kill, 100) << "the repair never finished";
    // Once finished, the old bytes are kept beside the rebuilt store.
    bool oldKept = false;
    for (const auto& e : fs::directory_iterator(dir))
        oldKept |= e.path().filename().string().rfind("save.db.broken-", 0) == 0 &&
                   readAll(e.path()) == fixture;
    EXPECT_TRUE(oldKept);
    std::cout << "kill points " << kill - 1 << "\n";
    fs::remove_all(dir);
}

} // namespace
