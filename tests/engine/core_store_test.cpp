#include "core_support.h"

#include "engine/assets/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

} // namespace
} // namespace tw
