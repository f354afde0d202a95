#include "core_support.h"

#include "engine/assets/FileUtils.h"
#include "engine/storage/KvStore.h"
#include "engine/storage/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

namespace tw {
namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        dir = fs::temp_directory_path() /
              ("tw_store_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        FileUtils::getInstance()->setWritablePath(dir.string());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    UserDefault* store() { return UserDefault::getInstance(); }
    std::vector<fs::path> brokenFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            bool sideFile = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("save.db.broken-") && !sideFile) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

// Reads one value through a connection of its own, as another process would.
// What a child process wrote into its end of a pipe, up to its exit.
std::string readToEndAndClose(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(fd);
    return out;
}

std::string readWithOwnConnection(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// A disk with no room left, for every SQLite connection of this process: whatever would
// write or grow a file fails with ENOSPC, as on a full disk.
class FullDisk {
  public:
    FullDisk() {
        for (const char* name : {"write", "pwrite", "pwrite64"})
            set(name, reinterpret_cast<sqlite3_syscall_ptr>(&noRoomWrite));
        set("ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&noRoomTruncate));
        set("fallocate", reinterpret_cast<sqlite3_syscall_ptr>(&noRoomAllocate));
    }
    ~FullDisk() { vfs()->xSetSystemCall(vfs(), nullptr, nullptr); } // all back to the real ones
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    static sqlite3_vfs* vfs() { return sqlite3_vfs_find(nullptr); }
    static void set(const char* name, sqlite3_syscall_ptr call) {
        vfs()->xSetSystemCall(vfs(), name, call); // a name this build does not use is no matter
    }
    static ssize_t noRoomWrite(int, const void*, size_t, off_t) {
        errno = ENOSPC;
        return -1;
    }
    static int noRoomTruncate(int, off_t) {
        errno = ENOSPC;
        return -1;
    }
    static int noRoomAllocate(int, off_t, off_t) { return ENOSPC; }
};

// The log, from any thread (the store retries its writes on one of its own).
class SharedLog {
  public:
    SharedLog() {
        setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    ~SharedLog() { setLogSink(nullptr); }
    std::string text() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::string all;
        for (const auto& l : _lines)
            all += l + "\n";
        return all;
    }

  private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Waits (up to a generous limit) for a value to reach the file, as another process sees it.
bool savedWithin(const std::string& path, const std::string& key, const std::string& value) {
    for (int i = 0; i < 200; ++i) {
        if (readWithOwnConnection(path, key) == value) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(StoreTest, AbsentKeysGiveDefaultsAndValuesRoundTrip) {
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 20);
    EXPECT_TRUE(store()->getBoolForKey("user_data_music", true));
    EXPECT_EQ(store()->getStringForKey("user_data_name", "none"), "none");
    store()->setIntegerForKey("user_data_rubies", -3);
    store()->setBoolForKey("user_data_music", false);
    store()->setStringForKey("user_data_name", "é 'quoted' \"text\"");
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), -3);
    EXPECT_FALSE(store()->getBoolForKey("user_data_music", true));
    EXPECT_EQ(store()->getStringForKey("user_data_name"), "é 'quoted' \"text\"");
    store()->deleteValueForKey("user_data_rubies");
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 20);
}

TEST_F(StoreTest, KeysAndValuesAreDataNotSql) {
    const char* key = "k'); DROP TABLE kv; --";
    store()->setStringForKey(key, "v'); DELETE FROM kv; --");
    store()->setIntegerForKey("other", 1);
    EXPECT_EQ(store()->getStringForKey(key), "v'); DELETE FROM kv; --");
    EXPECT_EQ(store()->getIntegerForKey("other"), 1);
}

TEST_F(StoreTest, ValuesSurviveClosingAndReopening) {
    store()->setIntegerForKey("user_data_game_count", 5);
    store()->setBoolForKey("user_data_game_ingame", true);
    store()->setStringForKey("s", "kept");
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("user_data_game_count"), 5);
    EXPECT_TRUE(store()->getBoolForKey("user_data_game_ingame"));
    EXPECT_EQ(store()->getStringForKey("s"), "kept");
    store()->clear();
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("user_data_game_count", -1), -1);
}

TEST_F(StoreTest, ReadingWithAnotherTypeConvertsOrFallsBack) {
    store()->setStringForKey("num", "42");
    store()->setStringForKey("word", "abc");
    store()->setStringForKey("yes", "true");
    store()->setIntegerForKey("int", 7);
    store()->setBoolForKey("flag", true);
    EXPECT_EQ(store()->getIntegerForKey("num", -1), 42);
    EXPECT_EQ(store()->getIntegerForKey("word", -1), -1);
    EXPECT_TRUE(store()->getBoolForKey("yes", false));
    EXPECT_FALSE(store()->getBoolForKey("word", false));
    EXPECT_EQ(store()->getStringForKey("int"), "7");
    EXPECT_EQ(store()->getIntegerForKey("flag"), 1);
    EXPECT_TRUE(store()->getBoolForKey("int"));
}

TEST_F(StoreTest, GarbageStoreIsMovedAsideNeverOverwrittenAndStartsEmpty) {
    std::string path = UserDefault::getStorePath();
    for (const char* garbage : {"first garbage, not a database at all........",
                                "second garbage, also not a database........."}) {
        UserDefault::destroyInstance();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
        test::LogCapture capture;
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 20);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("moved aside"), std::string::npos) << capture.lines[0];
        store()->setIntegerForKey("user_data_rubies", 23); // the fresh store works
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies"), 23);
    }
    // Both damaged files are kept, each with its own bytes (same second: a counter suffix).
    std::vector<fs::path> kept = brokenFiles();
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents{readAll(kept[0]), readAll(kept[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first garbage, not a database at all........");
    EXPECT_EQ(contents[1], "second garbage, also not a database.........");
}

// Damage of several kinds to a real store: opening never crashes, and every key reads either
// its saved value or its default; a store that had to be replaced is kept beside the new one.
TEST_F(StoreTest, DamagedStoreNeverCrashesAndIsKeptWhenReplaced) {
    std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 37);
    for (int i = 0; i < 30; ++i)
        store()->setStringForKey(("filler" + std::to_string(i)).c_str(), std::string(400, 'x'));
    UserDefault::destroyInstance();
    const std::string pristine = readAll(path);
    ASSERT_GT(pristine.size(), 8192u);

    struct Damage {
        const char* what;
        size_t offset;
        size_t length; // bytes overwritten with 0xA5; 0 = truncate at offset
    } damages[] = {
        {"header", 0, 16},
        {"page size", 16, 2},
        {"truncated", 1000, 0},
        {"second page", 4096, 512},
        {"last bytes", pristine.size() - 300, 300},
    };
    for (const Damage& d : damages) {
        UserDefault::destroyInstance();
        for (const auto& f : brokenFiles())
            fs::remove(f);
        std::string bytes = pristine;
        if (d.length == 0)
            bytes.resize(d.offset);
        else
            bytes.replace(d.offset, d.length, std::string(d.length, char(0xA5)));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        test::LogCapture capture;
        int rubies = store()->getIntegerForKey("user_data_rubies", 20);
        EXPECT_TRUE(rubies == 37 || rubies == 20) << d.what << ": " << rubies;
        store()->setIntegerForKey("after", 1); // the store in use takes writes
        EXPECT_EQ(store()->getIntegerForKey("after"), 1) << d.what;
        if (!brokenFiles().empty()) {
            EXPECT_EQ(readAll(brokenFiles().front()), bytes) << d.what;
            EXPECT_EQ(rubies, 20) << d.what;
        }
    }
}

TEST_F(StoreTest, StoreThatCannotBeCreatedKeepsValuesForTheSession) {
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    FileUtils::getInstance()->setWritablePath((dir / "blocker" / "sub").string());
    test::LogCapture capture;
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 20);
    store()->setIntegerForKey("user_data_rubies", 23);
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 23);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("in memory"), std::string::npos) << capture.lines[0];
    EXPECT_EQ(readAll(dir / "blocker"), "a file where the folder should be");
}

TEST_F(StoreTest, StoreUsesWalAndOtherReadersSeeTheLastWrite) {
    store()->setIntegerForKey("user_data_stars", 1);
    std::string path = UserDefault::getStorePath();
    EXPECT_EQ(readWithOwnConnection(path, "user_data_stars"), "1");
    store()->setIntegerForKey("user_data_stars", 2);
    EXPECT_EQ(readWithOwnConnection(path, "user_data_stars"), "2");

    // Another process, while our connection stays open.
    store()->setStringForKey("user_data_last", "written by parent");
    pid_t child = ::fork();
    if (child == 0) {
        bool seen = readWithOwnConnection(path, "user_data_last") == "written by parent";
        ::_exit(seen ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    // A write from that connection is what the store reads next.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 9 WHERE key = 'user_data_stars'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(store()->getIntegerForKey("user_data_stars"), 9);
}

// A batch is one transaction: its writes reach other readers together, when the outermost
// batch ends; a batch still open when the store closes is saved.
TEST_F(StoreTest, BatchedSetsAreSavedTogetherWhenTheOutermostBatchEnds) {
    const std::string path = UserDefault::getStorePath();
    {
        UserDefault::Batch outer;
        store()->setIntegerForKey("a", 1);
        {
            UserDefault::Batch inner;
            store()->setStringForKey("b", "two");
        }
        EXPECT_EQ(store()->getStringForKey("b"), "two"); // our own reads see them at once
        EXPECT_EQ(readWithOwnConnection(path, "a"), "<none>");
        EXPECT_EQ(readWithOwnConnection(path, "b"), "<none>");
    }
    EXPECT_EQ(readWithOwnConnection(path, "a"), "1");
    EXPECT_EQ(readWithOwnConnection(path, "b"), "two");

    auto* open = new UserDefault::Batch();
    store()->setIntegerForKey("c", 3);
    UserDefault::destroyInstance();
    delete open; // ends on a closed store: nothing left to do
    EXPECT_EQ(readWithOwnConnection(path, "c"), "3");
    EXPECT_EQ(store()->getIntegerForKey("c"), 3);
    store()->setIntegerForKey("d", 4); // no batch open any more: saved at once
    EXPECT_EQ(readWithOwnConnection(path, "d"), "4");
}

// A full disk at start-up is not a damaged store: it is read as it is, never moved aside,
// and the session's changes reach it once there is room again.
TEST_F(StoreTest, FullDiskAtStartKeepsTheStoreAndSavesWhenThereIsRoom) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 37);
    store()->setBoolForKey("user_data_level_unlock_0_2", true);
    UserDefault::destroyInstance();
    ASSERT_FALSE(fs::exists(path + "-wal")); // closed cleanly: the log was folded in
    const std::string before = readAll(path);
    {
        SharedLog log;
        FullDisk full;
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 37);
        EXPECT_TRUE(store()->getBoolForKey("user_data_level_unlock_0_2", false));
        store()->setIntegerForKey("user_data_rubies", 40);
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 40);
        EXPECT_TRUE(brokenFiles().empty());
        EXPECT_EQ(readAll(path), before);
        EXPECT_NE(log.text().find("cannot be written now"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("No space left"), std::string::npos) << log.text();
    }
    store()->setIntegerForKey("user_data_level_stars_0_1", 3); // room again: both are saved
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "40"));
    EXPECT_EQ(readWithOwnConnection(path, "user_data_level_stars_0_1"), "3");
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 40);
    EXPECT_TRUE(brokenFiles().empty());
}

// The disk fills up mid-play: the values are kept, read back, and saved all together (a
// batch whole) once writes work again, at the next write or by the background retry.
TEST_F(StoreTest, WritesRefusedMidPlayAreKeptAndSavedLater) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 20);
    {
        SharedLog log;
        FullDisk full;
        store()->setIntegerForKey("user_data_rubies", 23);
        {
            UserDefault::Batch completion;
            store()->setIntegerForKey("user_data_level_stars_0_1", 3);
            store()->setBoolForKey("user_data_level_unlock_0_2", true);
            store()->setIntegerForKey("user_data_level_unlock_num_0", 1);
        }
        store()->setIntegerForKey("user_data_rubies", 24);
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies"), 24);
        EXPECT_EQ(store()->getIntegerForKey("user_data_level_stars_0_1"), 3);
        EXPECT_TRUE(store()->getBoolForKey("user_data_level_unlock_0_2"));
        const std::string text = log.text();
        EXPECT_NE(text.find("kept"), std::string::npos) << text;
        EXPECT_EQ(text.find("failed", text.find("failed") + 1), std::string::npos)
            << "reported once, not at every write:\n"
            << text;
    }
    EXPECT_EQ(readWithOwnConnection(path, "user_data_rubies"), "20");
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "24")); // no write needed: the retry
    EXPECT_EQ(readWithOwnConnection(path, "user_data_level_stars_0_1"), "3");
    EXPECT_EQ(readWithOwnConnection(path, "user_data_level_unlock_0_2"), "1");
    EXPECT_EQ(readWithOwnConnection(path, "user_data_level_unlock_num_0"), "1");
}

// Another program holds the write lock: writes go on at once (kept in memory), other readers
// keep seeing the old values, and everything is saved once the lock is let go, at the latest
// when the store closes.
TEST_F(StoreTest, WriteLockHeldElsewhereNeitherBlocksNorDropsWrites) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 20);
    for (bool closeAtOnce : {false, true}) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_TRUE(exec(other, "BEGIN IMMEDIATE"));
        const int rubies = closeAtOnce ? 31 : 30;
        store()->setIntegerForKey("user_data_rubies", rubies);
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies"), rubies);
        EXPECT_EQ(readWithOwnConnection(path, "user_data_rubies"), closeAtOnce ? "30" : "20");
        exec(other, "ROLLBACK");
        sqlite3_close(other);
        if (closeAtOnce) UserDefault::destroyInstance();
        EXPECT_TRUE(savedWithin(path, "user_data_rubies", std::to_string(rubies)));
    }
}

// Programs taking turns at one store wait for each other's locks many times a second: one
// stretch of such waits is one line, written when it is over, with how many and how long; not a
// line per refused try and another when the changes are saved. Waits well apart are lines apart.
TEST_F(StoreTest, EachStretchOfWaitsForAnotherWritersLockIsOneLine) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 20);
    SharedLog log;
    const std::regex line("UserDefault: store .*save\\.db was locked by another connection "
                          "([0-9]+) times, [0-9]+ ms in all; the [0-9]+ changes that waited are "
                          "saved");
    auto lines = [&] {
        const std::string text = log.text();
        return std::count(text.begin(), text.end(), '\n');
    };
    // The line comes once no wait has followed for a while: wait for it (generously).
    auto awaitLines = [&](long n) {
        for (int k = 0; k < 300 && lines() < n; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return lines();
    };
    for (int wait = 1; wait <= 2; ++wait) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_TRUE(exec(other, "BEGIN IMMEDIATE"));
        for (int k = 0; k < 10; ++k) {
            store()->setIntegerForKey("user_data_rubies", wait * 100 + k);
            std::this_thread::sleep_for(std::chrono::milliseconds(60)); // the retries meet it too
        }
        exec(other, "ROLLBACK");
        sqlite3_close(other);
        EXPECT_TRUE(savedWithin(path, "user_data_rubies", std::to_string(wait * 100 + 9)));
        EXPECT_EQ(awaitLines(wait), wait) << log.text();
    }
    // Another writer takes the lock 30 times in a row while we keep writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    for (int turn = 0; turn < 30; ++turn) {
        ASSERT_TRUE(exec(other, "BEGIN IMMEDIATE"));
        store()->setIntegerForKey("user_data_rubies", 1000 + turn);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        exec(other, "ROLLBACK");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        store()->setIntegerForKey("user_data_level_stars_0_1", turn % 4);
    }
    sqlite3_close(other);
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "1029"));
    EXPECT_EQ(awaitLines(3), 3) << log.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(lines(), 3) << log.text();
    const std::string text = log.text();
    std::vector<int> waits;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it)
        waits.push_back(std::stoi((*it)[1]));
    ASSERT_EQ(waits.size(), 3u) << text;
    EXPECT_EQ(waits[0], 1);
    EXPECT_EQ(waits[1], 1);
    EXPECT_GE(waits[2], 2) << "the turns were one stretch";
}

// Another program holds an exclusive lock on a store in rollback-journal mode, so nothing can
// even read it the usual way: the values are still read, and the file is left alone.
TEST_F(StoreTest, ExclusiveLockElsewhereStillReadsTheValues) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 37);
    UserDefault::destroyInstance();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_TRUE(exec(other, "PRAGMA journal_mode=DELETE"));
    ASSERT_TRUE(exec(other, "BEGIN EXCLUSIVE; UPDATE kv SET value = 1 WHERE key = 'x'"));
    {
        SharedLog log;
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 37);
        store()->setIntegerForKey("user_data_rubies", 38);
        EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 38);
        EXPECT_TRUE(brokenFiles().empty()) << log.text();
    }
    exec(other, "ROLLBACK");
    sqlite3_close(other);
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "38"));
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("user_data_rubies", 20), 38);
}

// A read-only folder (with the file writable or not), as a user without root's powers: the
// saved values are read, changes are kept for the session, the reason names the folder, and
// the file is neither moved nor changed.
TEST_F(StoreTest, ReadOnlyFolderIsReadNotReplaced) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 37);
    UserDefault::destroyInstance();
    const std::string before = readAll(path);
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    for (bool fileWritable : {true, false}) {
        SCOPED_TRACE(fileWritable ? "writable file" : "read-only file");
        ASSERT_EQ(::chmod(path.c_str(), fileWritable ? 0644 : 0444), 0);
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), fileWritable ? nobody : 0, 0), 0);
        }
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            if (root && (::setresgid(nobody, nobody, nobody) != 0 ||
                         ::setresuid(nobody, nobody, nobody) != 0))
                ::_exit(77);
            std::string report;
            setLogSink([&](const std::string& line) { report += line + "\n"; });
            const int rubies = store()->getIntegerForKey("user_data_rubies", 20);
            store()->setIntegerForKey("user_data_rubies", 41);
            const int after = store()->getIntegerForKey("user_data_rubies", 20);
            report = std::to_string(rubies) + " " + std::to_string(after) + "\n" + report;
            (void)!::write(fds[1], report.data(), report.size());
            ::_exit(0); // without closing: the parent looks at the file as the session left it
        }
        ::close(fds[1]);
        const std::string report = readToEndAndClose(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(dir.c_str(), 0755);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(report.substr(0, report.find('\n')), "37 41");
        EXPECT_NE(report.find("folder " + dir.string() + " does not allow writing"),
                  std::string::npos)
            << report;
        EXPECT_EQ(report.find("readonly database"), std::string::npos) << report;
        EXPECT_EQ(readAll(path), before);
        EXPECT_TRUE(brokenFiles().empty());
    }
}

// Runs `session` in a child process, as an unprivileged user when the tests run as root (root
// writes any file, whatever its mode), and returns what it reported; "skip" when the user
// cannot be changed.
std::string inChildProcess(const fs::path& dir, const std::function<std::string()>& session) {
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    if (root && ::chown(dir.c_str(), nobody, nobody) != 0) return "skip";
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (root &&
            (::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0))
            ::_exit(77);
        const std::string report = session();
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    const std::string report = readToEndAndClose(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (root) (void)!::chown(dir.c_str(), 0, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return "skip";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return report;
}

// A store that can be read but never written under its name, in a folder that takes files:
// the old file (or folder, or link) is left exactly as it is, the values and every change go
// on in a fresh store beside it, and the next start reads that one, the newer.
TEST_F(StoreTest, StoreThatCanNeverBeWrittenGoesOnInAFreshStoreBesideIt) {
    const std::string path = UserDefault::getStorePath();
    const std::string standIn = path + ".fresh";
    struct Case {
        const char* what;
        std::function<void()> make; // puts the unwritable thing in the store's place
        int rubiesBefore;           // what the first session reads
    };
    const Case cases[] = {
        {"read-only file",
         [&] {
             store()->setIntegerForKey("user_data_rubies", 37);
             store()->setIntegerForKey("user_data_level_stars_0_9", 2);
             UserDefault::destroyInstance();
             ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
         },
         37},
        {"folder", [&] { fs::create_directory(path); }, 20},
        {"dangling link", [&] { fs::create_symlink(dir / "gone" / "save.db", path); }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        c.make();
        const std::string bytesBefore = fs::is_regular_file(path) ? readAll(path) : "";
        const std::string report = inChildProcess(dir, [] {
            std::string lines;
            setLogSink([&](const std::string& line) { lines += line + "\n"; });
            UserDefault* s = UserDefault::getInstance();
            std::string out = std::to_string(s->getIntegerForKey("user_data_rubies", 20));
            s->setIntegerForKey("user_data_rubies", 41);
            s->setIntegerForKey("user_data_level_stars_0_1", 3);
            UserDefault::destroyInstance(); // the session ends
            s = UserDefault::getInstance(); // the next start
            out += " " + std::to_string(s->getIntegerForKey("user_data_rubies", 20)) + " " +
                   std::to_string(s->getIntegerForKey("user_data_level_stars_0_1", 0)) + " " +
                   std::to_string(s->getIntegerForKey("user_data_level_stars_0_9", 0));
            UserDefault::destroyInstance();
            setLogSink(nullptr);
            return out + "\n" + lines;
        });
        if (report == "skip") GTEST_SKIP() << "cannot drop root";
        const std::string expect =
            std::to_string(c.rubiesBefore) + " 41 3 " + (c.rubiesBefore == 37 ? "2" : "0");
        EXPECT_EQ(report.substr(0, report.find('\n')), expect) << report;
        EXPECT_NE(report.find("go on in " + standIn), std::string::npos) << report;
        EXPECT_EQ(readWithOwnConnection(standIn, "user_data_rubies"), "41");
        // The old one is untouched.
        if (!bytesBefore.empty()) {
            EXPECT_EQ(readAll(path), bytesBefore);
        }
        if (std::string(c.what) == "folder") {
            EXPECT_TRUE(fs::is_empty(path));
        }
        if (std::string(c.what) == "dangling link") {
            EXPECT_EQ(fs::read_symlink(path), dir / "gone" / "save.db");
        }
        EXPECT_TRUE(brokenFiles().empty());
        ::chmod(path.c_str(), 0644);
    }
}

// A stand-in found damaged is moved aside like any damaged store, and the fresh one starts
// from the old store's values, not from nothing.
TEST_F(StoreTest, DamagedStandInStartsAgainFromTheOldStoresValues) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 37);
    UserDefault::destroyInstance();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::ofstream(path + ".fresh", std::ios::binary) << "not a store at all, a damaged stand-in";
    const std::string report = inChildProcess(dir, [] {
        const int rubies = UserDefault::getInstance()->getIntegerForKey("user_data_rubies", 20);
        UserDefault::getInstance()->setIntegerForKey("user_data_rubies", 38);
        UserDefault::destroyInstance();
        return std::to_string(rubies);
    });
    ::chmod(path.c_str(), 0644);
    if (report == "skip") GTEST_SKIP() << "cannot drop root";
    EXPECT_EQ(report, "37");
    EXPECT_EQ(readWithOwnConnection(path + ".fresh", "user_data_rubies"), "38");
    EXPECT_EQ(readWithOwnConnection(path, "user_data_rubies"), "37");
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        keptAside |= e.path().filename().string().starts_with("save.db.fresh.broken-");
    EXPECT_TRUE(keptAside);
}

// The store says why changes wait unsaved, for the game to tell the player: only while some
// do, and a writer's short turn with the lock is no news.
TEST_F(StoreTest, TheStoreSaysWhyChangesWaitUnsaved) {
    const std::string path = UserDefault::getStorePath();
    store()->setIntegerForKey("user_data_rubies", 20);
    EXPECT_EQ(store()->getSaveHold(), SaveHold::None);
    {
        SharedLog log;
        FullDisk full;
        EXPECT_EQ(store()->getSaveHold(), SaveHold::None) << "nothing waits yet";
        store()->setIntegerForKey("user_data_rubies", 23);
        EXPECT_EQ(store()->getSaveHold(), SaveHold::DiskFull) << log.text();
    }
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "23"));
    EXPECT_EQ(store()->getSaveHold(), SaveHold::None);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_TRUE(exec(other, "BEGIN IMMEDIATE"));
    store()->setIntegerForKey("user_data_rubies", 24);
    EXPECT_EQ(store()->getSaveHold(), SaveHold::None) << "a short wait for another writer";
    exec(other, "ROLLBACK");
    sqlite3_close(other);
    EXPECT_TRUE(savedWithin(path, "user_data_rubies", "24"));

    UserDefault::destroyInstance();
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    FileUtils::getInstance()->setWritablePath((dir / "blocker" / "sub").string());
    SharedLog log;
    EXPECT_EQ(store()->getSaveHold(), SaveHold::None);
    store()->setIntegerForKey("user_data_rubies", 25);
    EXPECT_EQ(store()->getSaveHold(), SaveHold::NoWritablePlace);
}

} // namespace
} // namespace tw
