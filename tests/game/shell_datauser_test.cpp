#include "engine/storage/UserDefault.h"
#include "game/app/HelloWorld.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <sqlite3.h>

#include <climits>
#include <functional>

namespace {

using shelltest::FreshStore;
using SavedData = FreshStore;

tw::UserDefault* store() {
    return tw::UserDefault::getInstance();
}

TEST_F(SavedData, FreshInstallDefaults) {
    EXPECT_TRUE(XRDataUser::isShowPingJia());
    EXPECT_TRUE(XRDataUser::canShowPingJia());
    EXPECT_EQ(XRDataUser::getGameCount(), 0);
    EXPECT_TRUE(XRDataUser::isFirstNetWork());
    EXPECT_TRUE(XRDataUser::isFirstFlag());
    EXPECT_FALSE(XRDataUser::isInGame());
    EXPECT_EQ(XRDataUser::getBestScore(), 0);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 20);
    EXPECT_EQ(XRDataUser::getAppId(), "0");
    EXPECT_FALSE(XRDataUser::getAdSwitch());
    EXPECT_EQ(XRDataUser::getLuckyTime(), "0");
    EXPECT_EQ(XRDataUser::getVideoType(), 0);
    EXPECT_TRUE(XRDataUser::getSoundSwitch());
    EXPECT_TRUE(XRDataUser::getMusicSwitch());
    EXPECT_EQ(XRDataUser::getCurLevel(), 1);
    EXPECT_EQ(XRDataUser::getPropTime(), 3);
    EXPECT_EQ(XRDataUser::getPropTip(), 3);
    EXPECT_FALSE(XRDataUser::getLevelFinished(12));
    for (GameStage s = 0; s < 4; ++s) {
        EXPECT_TRUE(XRDataUser::isLevelUnlock(s, 0)) << s;
        EXPECT_TRUE(XRDataUser::isLevelUnlock(s, 1)) << s;
        EXPECT_FALSE(XRDataUser::isLevelUnlock(s, 2)) << s;
        EXPECT_EQ(XRDataUser::getUnlockNum(s), 0) << s;
        EXPECT_EQ(XRDataUser::getStarNum(s, 1), 0) << s;
        EXPECT_EQ(XRDataUser::getBestMoves(s, 1), 0) << s;
    }
}

// Each setter writes under its exact key, so saves stay readable across versions.
TEST_F(SavedData, SettersWriteTheirKeys) {
    struct IntKey {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const IntKey ints[] = {
        {"user_data_game_count", XRDataUser::setGameCount, XRDataUser::getGameCount},
        {"user_data_best_score", XRDataUser::setBestScore, XRDataUser::getBestScore},
        {"user_data_rubies", XRDataUser::setRubiesNum, XRDataUser::getRubiesNum},
        {"user_data_video_type", XRDataUser::setVideoType, XRDataUser::getVideoType},
        {"user_data_level", XRDataUser::setCurLevel, XRDataUser::getCurLevel},
        {"user_data_tool_time", XRDataUser::setPropTime, XRDataUser::getPropTime},
        {"user_data_tool_tip", XRDataUser::setPropTip, XRDataUser::getPropTip},
        {"user_data_level_unlock_num_3", [](int v) { XRDataUser::setUnlockNum(3, v); },
         [] { return XRDataUser::getUnlockNum(3); }},
        {"user_data_best_moves_0_90", [](int v) { XRDataUser::setBestMoves(0, 90, v); },
         [] { return XRDataUser::getBestMoves(0, 90); }},
    };
    int value = 41;
    for (const auto& k : ints) {
        k.set(++value);
        EXPECT_EQ(store()->getIntegerForKey(k.key, -1), value) << k.key;
        EXPECT_EQ(k.get(), value) << k.key;
    }
    // Stars are 0..3, so they take values of their own.
    const IntKey stars[] = {
        {"user_data_level_stars_1_7", [](int v) { XRDataUser::setStarNum(1, 7, v); },
         [] { return XRDataUser::getStarNum(1, 7); }},
        {"user_data_level_stars_2_15", [](int v) { XRDataUser::setStarNum(2, 15, v); },
         [] { return XRDataUser::getStarNum(2, 15); }},
    };
    value = 1;
    for (const auto& k : stars) {
        k.set(++value);
        EXPECT_EQ(store()->getIntegerForKey(k.key, -1), value) << k.key;
        EXPECT_EQ(k.get(), value) << k.key;
    }

    struct BoolKey {
        const char* key;
        bool fallback; // the getter's default, so storing its opposite shows the write
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    const BoolKey bools[] = {
        {"user_data_game_pingjia", true, XRDataUser::setShowPingJia, XRDataUser::isShowPingJia},
        {"user_data_game_CANPINGJIA", true, XRDataUser::setCanShowPingJia,
         XRDataUser::canShowPingJia},
        {"user_data_first_network", true, XRDataUser::setFirstNetWork, XRDataUser::isFirstNetWork},
        {"user_data_game_firstflag", true, XRDataUser::setFirstFlag, XRDataUser::isFirstFlag},
        {"user_data_game_ingame", false, XRDataUser::setInGame, XRDataUser::isInGame},
        {"user_data_ad_switch", false, XRDataUser::setAdSwitch, XRDataUser::getAdSwitch},
        {"user_data_sound_switch", true, XRDataUser::setSoundSwitch, XRDataUser::getSoundSwitch},
        {"user_data_music_switch", true, XRDataUser::setMusicSwitch, XRDataUser::getMusicSwitch},
        {"user_data_level_finish_33", false, [](bool v) { XRDataUser::setLevelFinished(33, v); },
         [] { return XRDataUser::getLevelFinished(33); }},
        {"user_data_level_unlock_1_1", true, [](bool v) { XRDataUser::setLevelUnlock(1, 1, v); },
         [] { return XRDataUser::isLevelUnlock(1, 1); }},
        {"user_data_level_unlock_2_9", false, [](bool v) { XRDataUser::setLevelUnlock(2, 9, v); },
         [] { return XRDataUser::isLevelUnlock(2, 9); }},
    };
    for (const auto& k : bools) {
        k.set(!k.fallback);
        EXPECT_EQ(store()->getBoolForKey(k.key, k.fallback), !k.fallback) << k.key;
        EXPECT_EQ(k.get(), !k.fallback) << k.key;
    }

    XRDataUser::setAppId("app-7");
    XRDataUser::setLuckyTime("1766000000");
    EXPECT_EQ(store()->getStringForKey("user_data_appid"), "app-7");
    EXPECT_EQ(store()->getStringForKey("user_data_lucky_time"), "1766000000");
}

// Worlds and levels do not bleed into each other's keys (1_11 vs 11_1).
TEST_F(SavedData, FormattedKeysKeepWorldsApart) {
    XRDataUser::setStarNum(1, 11, 3);
    EXPECT_EQ(XRDataUser::getStarNum(11, 1), 0);
    EXPECT_EQ(XRDataUser::getStarNum(1, 1), 0);
    XRDataUser::setLevelUnlock(0, 2, true);
    EXPECT_FALSE(XRDataUser::isLevelUnlock(1, 2));
}

TEST_F(SavedData, LaunchCounterStopsAtFive) {
    const int expected[] = {1, 2, 3, 4, 5, 5, 5};
    for (int want : expected) {
        HelloWorld::recordLaunch();
        EXPECT_EQ(XRDataUser::getGameCount(), want);
        EXPECT_TRUE(store()->getBoolForKey("user_data_game_ingame", false));
        EXPECT_TRUE(store()->getBoolForKey("user_data_game_CANPINGJIA", false));
    }
    // A counter that a broken save left far too high is brought back to 5 on the next launch.
    XRDataUser::setGameCount(1000);
    HelloWorld::recordLaunch();
    EXPECT_EQ(XRDataUser::getGameCount(), 5);
}

TEST_F(SavedData, LaunchCounterAtTheTopOfTheRangeComesBackToFive) {
    for (int stored : {2147483647, 2147483646, -2147483647 - 1}) {
        XRDataUser::setGameCount(stored);
        HelloWorld::recordLaunch();
        EXPECT_EQ(XRDataUser::getGameCount(), stored < 0 ? 1 : 5) << stored;
    }
}

TEST_F(SavedData, RubiesSaturate) {
    XRDataUser::setRubiesNum(2147483646);
    XRDataUser::addRubies(3);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 2147483647);
    XRDataUser::addRubies(-5);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 2147483642);
    XRDataUser::setRubiesNum(2);
    XRDataUser::addRubies(-2147483647 - 1);
    EXPECT_EQ(XRDataUser::getRubiesNum(), 0);
}

// What a damaged or hand-edited save holds is shown only within what play can produce; the
// stored value itself is left as it is.
TEST_F(SavedData, OutOfRangeValuesAreReadInRangeWithOneLinePerKey) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> get;
        int shown;
    };
    const Case cases[] = {
        {"user_data_level_unlock_num_0", 1000, [] { return XRDataUser::getUnlockNum(0); }, 90},
        {"user_data_level_unlock_num_3", 1000, [] { return XRDataUser::getUnlockNum(3); }, 80},
        {"user_data_level_unlock_num_1", -5, [] { return XRDataUser::getUnlockNum(1); }, 0},
        {"user_data_level_stars_2_4", 7, [] { return XRDataUser::getStarNum(2, 4); }, 3},
        {"user_data_level_stars_2_5", -1, [] { return XRDataUser::getStarNum(2, 5); }, 0},
        {"user_data_rubies", -7, XRDataUser::getRubiesNum, 0},
        // Read as "no best yet", so the next finish stores a real one (a finish never has
        // fewer than -7 moves, so the damaged value would stay for good).
        {"user_data_best_moves_1_3", -7, [] { return XRDataUser::getBestMoves(1, 3); }, 0},
    };
    shelltest::LogCapture log;
    for (const Case& c : cases) {
        store()->setIntegerForKey(c.key, c.stored);
        EXPECT_EQ(c.get(), c.shown) << c.key;
        EXPECT_EQ(c.get(), c.shown) << c.key;
        EXPECT_EQ(log.count(c.key), 1) << c.key;
        EXPECT_EQ(store()->getIntegerForKey(c.key, 0), c.stored) << c.key;
    }
    // Values in range pass untouched and silently.
    store()->setIntegerForKey("user_data_level_unlock_num_3", 80);
    store()->setIntegerForKey("user_data_level_stars_0_9", 3);
    const size_t before = log.lines.size();
    EXPECT_EQ(XRDataUser::getUnlockNum(3), 80);
    EXPECT_EQ(XRDataUser::getStarNum(0, 9), 3);
    EXPECT_EQ(log.lines.size(), before);
}

// Stores a number as another program (or a wider build) could: any 64-bit integer.
void storeWide(const char* key, long long value) {
    store(); // the store file exists from here on
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(tw::UserDefault::getStorePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, value);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

long long storedWide(const char* key) {
    return store()->getInteger64ForKey(key, -1);
}

// Numbers beyond an int are clamped like any other out-of-range value (to the int range, then
// to the value's own), never read as the default; one line each, the stored value left as is.
TEST_F(SavedData, NumbersBeyondAnIntAreClampedWithOneLine) {
    struct Case {
        const char* key;
        long long stored;
        bool asText; // a number saved as text converts the same way
        std::function<int()> get;
        int shown;
    };
    const auto rubies = XRDataUser::getRubiesNum;
    const auto stars = [] { return XRDataUser::getStarNum(1, 2); };
    const auto count = XRDataUser::getGameCount;
    const Case cases[] = {
        {"user_data_rubies", 99999999999LL, false, rubies, INT_MAX},
        {"user_data_rubies", 2147483648LL, false, rubies, INT_MAX},
        {"user_data_rubies", -2147483649LL, false, rubies, 0},
        {"user_data_rubies", 12345678901234LL, true, rubies, INT_MAX},
        {"user_data_level_stars_1_2", 4294967299LL, false, stars, 3},
        {"user_data_level_stars_1_2", -4294967299LL, true, stars, 0},
        {"user_data_game_count", LLONG_MIN, false, count, INT_MIN},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.key) + " = " + std::to_string(c.stored);
        if (c.asText)
            store()->setStringForKey(c.key, std::to_string(c.stored));
        else
            storeWide(c.key, c.stored);
        shelltest::LogCapture log;
        EXPECT_EQ(c.get(), c.shown) << what;
        EXPECT_EQ(c.get(), c.shown) << what;
        ASSERT_EQ(log.lines.size(), 1u) << what;
        EXPECT_NE(log.lines[0].find(what + " is outside"), std::string::npos) << log.lines[0];
        EXPECT_EQ(storedWide(c.key), c.stored) << what;
    }
}

TEST_F(SavedData, ValuesSurviveARestart) {
    XRDataUser::setRubiesNum(7);
    XRDataUser::setMusicSwitch(false);
    tw::UserDefault::destroyInstance();
    EXPECT_EQ(XRDataUser::getRubiesNum(), 7);
    EXPECT_FALSE(XRDataUser::getMusicSwitch());
}

} // namespace
