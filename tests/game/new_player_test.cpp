// Resetting progress: every saved value goes back to what a new player has after the first
// launch, in one store transaction.
#include "engine/storage/KvStore.h"
#include "engine/storage/UserDefault.h"
#include "game/app/HelloWorld.h"
#include "game/services/NewPlayer.h"
#include "game/services/PlayerSettings.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <map>
#include <memory>
#include <string>

namespace {

using shelltest::FreshStore;
using NewPlayerReset = FreshStore;

// Keys of the game's own beside the saved record's: the editor's boards, the lesson's flag,
// the reduced-motion choice, and one a later version might add.
const char* const kOwnKeys[] = {"myBoards", "tw_lesson_done", PlayerSettings::kReducedMotionKey,
                                "someFutureKey"};

// Everything a getter of the saved record answers, every level of every world included, and
// the own keys as text ("" when absent).
std::map<std::string, std::string> everything() {
    // Values are kept as text so that one map holds numbers, flags and strings alike; a bool
    // becomes "1" or "0".
    std::map<std::string, std::string> v;
    auto put = [&](const std::string& k, auto value) { v[k] = std::to_string(value); };
    put("pingjia", XRDataUser::isShowPingJia());
    put("canPingjia", XRDataUser::canShowPingJia());
    put("count", XRDataUser::getGameCount());
    put("firstNetwork", XRDataUser::isFirstNetWork());
    put("firstFlag", XRDataUser::isFirstFlag());
    put("inGame", XRDataUser::isInGame());
    put("bestScore", XRDataUser::getBestScore());
    put("rubies", XRDataUser::getRubiesNum());
    v["appId"] = XRDataUser::getAppId();
    put("adSwitch", XRDataUser::getAdSwitch());
    v["luckyTime"] = XRDataUser::getLuckyTime();
    put("videoType", XRDataUser::getVideoType());
    put("sound", XRDataUser::getSoundSwitch());
    put("music", XRDataUser::getMusicSwitch());
    put("curLevel", XRDataUser::getCurLevel());
    put("propTime", XRDataUser::getPropTime());
    put("propTip", XRDataUser::getPropTip());
    for (GameStage s = 0; s < 4; ++s) {
        const std::string w = std::to_string(s) + "_";
        put("unlockNum" + w, XRDataUser::getUnlockNum(s));
        // Levels 0 and 91 lie just outside a world's 1 to 90, so a reset that missed the edges
        // would show up too. The overall levels below run from 0 to 351 around 1 to 350 for the
        // same reason.
        for (int level = 0; level <= 91; ++level) {
            const std::string l = w + std::to_string(level);
            put("stars" + l, XRDataUser::getStarNum(s, level));
            put("unlock" + l, XRDataUser::isLevelUnlock(s, level));
            put("best" + l, XRDataUser::getBestMoves(s, level));
        }
    }
    for (int level = 0; level <= 351; ++level)
        put("finished" + std::to_string(level), XRDataUser::getLevelFinished(level));
    for (const char* key : kOwnKeys)
        v[key] = tw::UserDefault::getInstance()->getStringForKey(key, "");
    put("reducedMotionChosen", PlayerSettings::hasReducedMotionChoice());
    return v;
}

// A player far into the game: every value changed from a new player's.
void playALot() {
    // The launch count has to move off the 1 that a new player has after the first launch.
    for (int i = 0; i < 4; ++i)
        HelloWorld::recordLaunch();
    XRDataUser::setShowPingJia(false);
    XRDataUser::setCanShowPingJia(false);
    XRDataUser::setFirstNetWork(false);
    XRDataUser::setFirstFlag(false);
    XRDataUser::setInGame(false);
    XRDataUser::setBestScore(77);
    XRDataUser::setRubiesNum(345);
    XRDataUser::setAppId("app");
    XRDataUser::setAdSwitch(true);
    XRDataUser::setLuckyTime("1767225600");
    XRDataUser::setVideoType(2);
    XRDataUser::setSoundSwitch(false);
    XRDataUser::setMusicSwitch(false);
    XRDataUser::setCurLevel(200);
    XRDataUser::setPropTime(9);
    XRDataUser::setPropTip(8);
    {
        // The batch spans 1460 setter calls: three for each of 92 levels in four worlds, four
        // unlock counts and 352 finished flags. The braces end it before the remaining keys are
        // written.
        tw::UserDefault::Batch batch;
        for (GameStage s = 0; s < 4; ++s) {
            XRDataUser::setUnlockNum(s, 40);
            for (int level = 0; level <= 91; ++level) {
                XRDataUser::setStarNum(s, level, 3);
                // Levels 0 and 1 are locked and the rest unlocked, the reverse of what a new
                // player has, because the test requires each of these flags to differ from its
                // fresh value.
                XRDataUser::setLevelUnlock(s, level, level > 1);
                XRDataUser::setBestMoves(s, level, 12);
            }
        }
        for (int level = 0; level <= 351; ++level)
            XRDataUser::setLevelFinished(level, true);
    }
    // An absent key reads as "", so any text marks these as changed.
    for (const char* key : kOwnKeys)
        tw::UserDefault::getInstance()->setStringForKey(key, "1");
    // Goes through PlayerSettings, not just the store, so that the choice it holds in memory
    // changes as well.
    PlayerSettings::setReducedMotion(true);
}

// Takes three snapshots: new, played and reset. The first and last must agree key by key, and the
// middle one proves that the comparison means something.
TEST_F(NewPlayerReset, EverySavedValueIsANewPlayersAfterTheFirstLaunch) {
    // The reduced-motion choice is remembered outside the store, so one left by an earlier test
    // must be dropped before the first snapshot.
    PlayerSettings::reload();
    HelloWorld::recordLaunch(); // a new player, once the game has started
    const auto fresh = everything();
    ASSERT_EQ(fresh.at("count"), "1");
    ASSERT_EQ(fresh.at("rubies"), "20");

    playALot();
    const auto played = everything();
    // A value that play left alone would match after the reset without proving anything. A getter
    // added to everything() therefore needs a matching change in playALot().
    for (const auto& [key, value] : fresh) {
        if (key == "inGame" || key == "canPingjia") continue; // launches set these again
        EXPECT_NE(played.at(key), value) << key << " was not changed by the test's play";
    }

    // No reload follows, so the reset itself has to make PlayerSettings forget the choice it
    // remembers.
    NewPlayer::resetToNewPlayer();
    const auto reset = everything();
    for (const auto& [key, value] : fresh)
        EXPECT_EQ(reset.at(key), value) << key;
    EXPECT_FALSE(PlayerSettings::hasReducedMotionChoice());
}

// A store that records how its writes were grouped.
class RecordingStore : public tw::KvStore {
  public:
    // Integers come back as text too, since both setters store strings; the reader has to convert
    // them. A missing key gives a default Value.
    Value get(const std::string& key) override {
        auto it = values.find(key);
        if (it == values.end()) return {};
        Value v;
        v.kind = Value::Kind::Text;
        v.text = it->second;
        return v;
    }
    void setInteger(const std::string& key, long long value) override {
        write();
        values[key] = std::to_string(value);
    }
    void setText(const std::string& key, const std::string& value) override {
        write();
        values[key] = value;
    }
    void remove(const std::string& key) override {
        write();
        values.erase(key);
    }
    // Counts as one write however many keys it drops.
    void clear() override {
        write();
        values.clear();
    }
    // Only the outermost begin counts as a transaction: going from depth 0 to 1 adds one, from 1
    // to 2 adds none. Nested batches therefore still read as a single transaction.
    void beginBatch() override {
        if (depth++ == 0) ++transactions;
    }
    void endBatch() override { --depth; }

    // Called by each changing method before it touches the map; a write at depth 0 belongs to no
    // batch.
    void write() {
        ++writes;
        if (depth == 0) ++writesOutside;
    }
    std::map<std::string, std::string> values;
    int depth = 0, transactions = 0, writes = 0, writesOutside = 0;
};

TEST_F(NewPlayerReset, IsOneStoreTransaction) {
    auto owned = std::make_unique<RecordingStore>();
    // Ownership moves to UserDefault on the next line, so this plain pointer is the test's way to
    // the counters and is good only while that store stays in use.
    RecordingStore* store = owned.get();
    tw::UserDefault::useStore(std::move(owned));
    tw::UserDefault::getInstance();
    XRDataUser::setRubiesNum(99);
    XRDataUser::setStarNum(1, 7, 2);
    // Forgets the writes made by the setup above but keeps the saved values, so the reset has two
    // keys to remove and the counters show its work alone.
    store->transactions = store->writes = store->writesOutside = 0;

    NewPlayer::resetToNewPlayer();
    EXPECT_EQ(store->transactions, 1);
    EXPECT_GT(store->writes, 1); // the emptying and the launch record
    EXPECT_EQ(store->writesOutside, 0);
    EXPECT_EQ(store->depth, 0);
    // The reset removes the keys instead of writing a new player's values: rubies read as 20 again
    // through the getter's default. The launch count is present because the reset records a launch
    // after emptying the store.
    EXPECT_EQ(store->values.count("user_data_rubies"), 0u);
    EXPECT_EQ(store->values.count("user_data_level_stars_1_7"), 0u);
    EXPECT_EQ(store->values.at("user_data_game_count"), "1");
}

} // namespace
